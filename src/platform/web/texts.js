// The page's own words for what can go wrong around the game (downloads and the browser's storage),
// in the game's ten languages. The language is the one the player chose in the game when its stored
// preferences can be read, else the browser's. index.html shows them.
(function () {
  // By the game's stored language numbers: 0 English ... 9 Spanish.
  var CODES = ['en', 'ko', 'ja', 'zh-Hans', 'zh-Hant', 'fr', 'de', 'pt', 'ru', 'es'];
  var TEXTS = {
    en: {
      turn: 'Turn your phone sideways: the game is made to be played that way.', playAnyway: 'Play like this',
      retry: 'Try again', ok: 'OK', downloadSave: 'Download the damaged save',
      download: 'The game could not be downloaded. Check the connection and try again.',
      readFailed: 'Your saved game could not be read from the browser’s storage. The game has not started, so the save stays as it was. Try again, or restart the browser.',
      blocked: 'This browser blocks this site’s storage, so your progress will not be kept when you leave. Allow site data (cookies) for this page to keep it.',
      noStorage: 'This browser gives the game no storage (a private window can do that): you can play, but your progress will not be kept when you leave.',
      refused: 'The browser refused the game its storage: you can play, but your progress will not be kept when you leave.',
      full: 'The browser’s storage for this site is full or not answering: progress from now on may not be kept. Free some space and reload the page.',
      writeFailed: 'Your progress could not be saved to the browser’s storage: progress from now on may not be kept.',
      damaged: 'Your saved game was damaged and could not be read, so a new game has started. The damaged save has been set aside: you can download it.',
      languageFailed: 'The language you chose could not be downloaded, so the game stays in this one. Check the connection and try again.',
    },
    ko: {
      turn: '휴대폰을 가로로 돌려 주세요. 이 게임은 가로 화면에 맞게 만들어졌습니다.', playAnyway: '이대로 플레이',
      retry: '다시 시도', ok: '확인', downloadSave: '손상된 저장 파일 내려받기',
      download: '게임을 내려받지 못했습니다. 연결을 확인하고 다시 시도하세요.',
      readFailed: '브라우저 저장소에서 저장된 게임을 읽지 못했습니다. 게임을 시작하지 않았으므로 저장 데이터는 그대로입니다. 다시 시도하거나 브라우저를 다시 시작하세요.',
      blocked: '이 브라우저가 이 사이트의 저장소를 차단하고 있어, 나가면 진행 상황이 저장되지 않습니다. 저장하려면 이 페이지의 사이트 데이터(쿠키)를 허용하세요.',
      noStorage: '이 브라우저는 게임에 저장소를 제공하지 않습니다(시크릿 창일 수 있습니다). 플레이할 수는 있지만 나가면 진행 상황이 저장되지 않습니다.',
      refused: '브라우저가 게임의 저장소 사용을 거부했습니다. 플레이할 수는 있지만 나가면 진행 상황이 저장되지 않습니다.',
      full: '이 사이트의 브라우저 저장소가 가득 찼거나 응답하지 않습니다. 지금부터의 진행 상황이 저장되지 않을 수 있습니다. 공간을 확보한 뒤 페이지를 새로 고치세요.',
      writeFailed: '진행 상황을 브라우저 저장소에 저장하지 못했습니다. 지금부터의 진행 상황이 저장되지 않을 수 있습니다.',
      damaged: '저장된 게임이 손상되어 읽을 수 없었기 때문에 새 게임이 시작되었습니다. 손상된 저장 파일은 따로 보관되어 있으며 내려받을 수 있습니다.',
      languageFailed: '선택한 언어를 내려받지 못해 게임은 지금 언어로 유지됩니다. 연결을 확인하고 다시 시도하세요.',
    },
    ja: {
      turn: 'スマートフォンを横向きにしてください。このゲームは横画面で遊ぶように作られています。', playAnyway: 'このまま遊ぶ',
      retry: '再試行', ok: 'OK', downloadSave: '破損したセーブをダウンロード',
      download: 'ゲームをダウンロードできませんでした。接続を確認して、もう一度お試しください。',
      readFailed: 'ブラウザのストレージからセーブデータを読み込めませんでした。ゲームは開始していないので、セーブはそのままです。もう一度試すか、ブラウザを再起動してください。',
      blocked: 'このブラウザはこのサイトのストレージをブロックしているため、ページを離れると進行状況は保存されません。保存するには、このページのサイトデータ（Cookie）を許可してください。',
      noStorage: 'このブラウザはゲームにストレージを提供していません（プライベートウィンドウなど）。プレイはできますが、ページを離れると進行状況は保存されません。',
      refused: 'ブラウザがゲームのストレージ使用を拒否しました。プレイはできますが、ページを離れると進行状況は保存されません。',
      full: 'このサイトのブラウザストレージがいっぱいか、応答しません。これからの進行状況は保存されない可能性があります。空き容量を作ってからページを再読み込みしてください。',
      writeFailed: '進行状況をブラウザのストレージに保存できませんでした。これからの進行状況は保存されない可能性があります。',
      damaged: 'セーブデータが破損していて読み込めなかったため、新しいゲームを開始しました。破損したセーブは別に保管してあり、ダウンロードできます。',
      languageFailed: '選んだ言語をダウンロードできなかったため、ゲームは今の言語のままです。接続を確認して、もう一度お試しください。',
    },
    'zh-Hans': {
      turn: '请将手机横过来：本游戏为横屏游玩而设计。', playAnyway: '就这样玩',
      retry: '重试', ok: '确定', downloadSave: '下载损坏的存档',
      download: '无法下载游戏。请检查网络连接后重试。',
      readFailed: '无法从浏览器存储中读取您的存档。游戏尚未开始，存档保持原样。请重试，或重新启动浏览器。',
      blocked: '此浏览器阻止了本网站的存储，离开后您的进度将不会保留。请允许此页面的网站数据（Cookie）以保存进度。',
      noStorage: '此浏览器未向游戏提供存储（无痕窗口可能如此）：您可以游玩，但离开后进度将不会保留。',
      refused: '浏览器拒绝了游戏使用存储：您可以游玩，但离开后进度将不会保留。',
      full: '本网站的浏览器存储已满或没有响应：此后的进度可能不会保留。请释放一些空间后重新加载页面。',
      writeFailed: '无法将您的进度保存到浏览器存储：此后的进度可能不会保留。',
      damaged: '您的存档已损坏，无法读取，因此已开始新游戏。损坏的存档已另行保存，您可以下载它。',
      languageFailed: '无法下载所选语言，游戏将保持当前语言。请检查网络连接后重试。',
    },
    'zh-Hant': {
      turn: '請將手機轉為橫向：本遊戲為橫向遊玩而設計。', playAnyway: '就這樣玩',
      retry: '重試', ok: '確定', downloadSave: '下載損壞的存檔',
      download: '無法下載遊戲。請檢查網路連線後重試。',
      readFailed: '無法從瀏覽器儲存空間讀取您的存檔。遊戲尚未開始，存檔維持原樣。請重試，或重新啟動瀏覽器。',
      blocked: '此瀏覽器封鎖了本網站的儲存空間，離開後您的進度將不會保留。請允許此頁面的網站資料（Cookie）以保存進度。',
      noStorage: '此瀏覽器未提供遊戲儲存空間（無痕視窗可能如此）：您可以遊玩，但離開後進度將不會保留。',
      refused: '瀏覽器拒絕讓遊戲使用儲存空間：您可以遊玩，但離開後進度將不會保留。',
      full: '本網站的瀏覽器儲存空間已滿或沒有回應：此後的進度可能不會保留。請釋放一些空間後重新載入頁面。',
      writeFailed: '無法將您的進度儲存到瀏覽器儲存空間：此後的進度可能不會保留。',
      damaged: '您的存檔已損壞，無法讀取，因此已開始新遊戲。損壞的存檔已另行保存，您可以下載它。',
      languageFailed: '無法下載所選語言，遊戲將維持目前的語言。請檢查網路連線後重試。',
    },
    fr: {
      turn: 'Tournez votre téléphone à l’horizontale : le jeu est fait pour être joué ainsi.', playAnyway: 'Jouer comme ça',
      retry: 'Réessayer', ok: 'OK', downloadSave: 'Télécharger la sauvegarde endommagée',
      download: 'Le jeu n’a pas pu être téléchargé. Vérifiez la connexion et réessayez.',
      readFailed: 'Votre partie sauvegardée n’a pas pu être lue dans le stockage du navigateur. Le jeu n’a pas démarré, la sauvegarde reste donc intacte. Réessayez ou redémarrez le navigateur.',
      blocked: 'Ce navigateur bloque le stockage de ce site : votre progression ne sera pas conservée quand vous partirez. Autorisez les données de site (cookies) pour cette page pour la garder.',
      noStorage: 'Ce navigateur ne donne aucun stockage au jeu (une fenêtre privée peut en être la cause) : vous pouvez jouer, mais votre progression ne sera pas conservée quand vous partirez.',
      refused: 'Le navigateur a refusé son stockage au jeu : vous pouvez jouer, mais votre progression ne sera pas conservée quand vous partirez.',
      full: 'Le stockage du navigateur pour ce site est plein ou ne répond pas : la progression à partir de maintenant risque de ne pas être conservée. Libérez de l’espace et rechargez la page.',
      writeFailed: 'Votre progression n’a pas pu être enregistrée dans le stockage du navigateur : la progression à partir de maintenant risque de ne pas être conservée.',
      damaged: 'Votre sauvegarde était endommagée et illisible, une nouvelle partie a donc commencé. La sauvegarde endommagée a été mise de côté : vous pouvez la télécharger.',
      languageFailed: 'La langue choisie n’a pas pu être téléchargée : le jeu reste dans celle-ci. Vérifiez la connexion et réessayez.',
    },
    de: {
      turn: 'Dreh dein Handy quer: Das Spiel ist für das Querformat gemacht.', playAnyway: 'So spielen',
      retry: 'Erneut versuchen', ok: 'OK', downloadSave: 'Beschädigten Spielstand herunterladen',
      download: 'Das Spiel konnte nicht heruntergeladen werden. Prüfe die Verbindung und versuche es erneut.',
      readFailed: 'Dein Spielstand konnte nicht aus dem Speicher des Browsers gelesen werden. Das Spiel wurde nicht gestartet, der Spielstand bleibt also, wie er war. Versuche es erneut oder starte den Browser neu.',
      blocked: 'Dieser Browser blockiert den Speicher dieser Seite, daher wird dein Fortschritt beim Verlassen nicht behalten. Erlaube Websitedaten (Cookies) für diese Seite, um ihn zu behalten.',
      noStorage: 'Dieser Browser gibt dem Spiel keinen Speicher (ein privates Fenster kann das bewirken): Du kannst spielen, aber dein Fortschritt wird beim Verlassen nicht behalten.',
      refused: 'Der Browser hat dem Spiel seinen Speicher verweigert: Du kannst spielen, aber dein Fortschritt wird beim Verlassen nicht behalten.',
      full: 'Der Browserspeicher dieser Seite ist voll oder antwortet nicht: Fortschritt ab jetzt wird womöglich nicht behalten. Schaffe etwas Platz und lade die Seite neu.',
      writeFailed: 'Dein Fortschritt konnte nicht im Speicher des Browsers gesichert werden: Fortschritt ab jetzt wird womöglich nicht behalten.',
      damaged: 'Dein Spielstand war beschädigt und nicht lesbar, daher hat ein neues Spiel begonnen. Der beschädigte Spielstand wurde beiseitegelegt: Du kannst ihn herunterladen.',
      languageFailed: 'Die gewählte Sprache konnte nicht heruntergeladen werden, das Spiel bleibt in dieser Sprache. Prüfe die Verbindung und versuche es erneut.',
    },
    pt: {
      turn: 'Gire o celular na horizontal: o jogo foi feito para ser jogado assim.', playAnyway: 'Jogar assim',
      retry: 'Tentar novamente', ok: 'OK', downloadSave: 'Baixar o save danificado',
      download: 'Não foi possível baixar o jogo. Verifique a conexão e tente novamente.',
      readFailed: 'Não foi possível ler seu jogo salvo no armazenamento do navegador. O jogo não começou, então o save continua como estava. Tente novamente ou reinicie o navegador.',
      blocked: 'Este navegador bloqueia o armazenamento deste site, então seu progresso não será mantido quando você sair. Permita os dados do site (cookies) para esta página para mantê-lo.',
      noStorage: 'Este navegador não oferece armazenamento ao jogo (uma janela anônima pode causar isso): você pode jogar, mas seu progresso não será mantido quando você sair.',
      refused: 'O navegador recusou o armazenamento ao jogo: você pode jogar, mas seu progresso não será mantido quando você sair.',
      full: 'O armazenamento do navegador para este site está cheio ou não responde: o progresso a partir de agora pode não ser mantido. Libere espaço e recarregue a página.',
      writeFailed: 'Não foi possível salvar seu progresso no armazenamento do navegador: o progresso a partir de agora pode não ser mantido.',
      damaged: 'Seu jogo salvo estava danificado e não pôde ser lido, então um novo jogo começou. O save danificado foi guardado à parte: você pode baixá-lo.',
      languageFailed: 'Não foi possível baixar o idioma escolhido, então o jogo continua neste. Verifique a conexão e tente novamente.',
    },
    ru: {
      turn: 'Поверните телефон горизонтально: игра сделана для такого положения.', playAnyway: 'Играть так',
      retry: 'Повторить', ok: 'OK', downloadSave: 'Скачать повреждённое сохранение',
      download: 'Не удалось загрузить игру. Проверьте подключение и попробуйте снова.',
      readFailed: 'Не удалось прочитать сохранение из хранилища браузера. Игра не запущена, поэтому сохранение осталось как было. Попробуйте снова или перезапустите браузер.',
      blocked: 'Этот браузер блокирует хранилище сайта, поэтому после ухода прогресс не сохранится. Разрешите данные сайта (cookie) для этой страницы, чтобы сохранять его.',
      noStorage: 'Этот браузер не даёт игре хранилища (так бывает в приватном окне): играть можно, но после ухода прогресс не сохранится.',
      refused: 'Браузер отказал игре в хранилище: играть можно, но после ухода прогресс не сохранится.',
      full: 'Хранилище браузера для этого сайта заполнено или не отвечает: дальнейший прогресс может не сохраниться. Освободите место и перезагрузите страницу.',
      writeFailed: 'Не удалось сохранить прогресс в хранилище браузера: дальнейший прогресс может не сохраниться.',
      damaged: 'Сохранение было повреждено и не читается, поэтому началась новая игра. Повреждённое сохранение отложено: его можно скачать.',
      languageFailed: 'Не удалось загрузить выбранный язык, поэтому игра остаётся на этом. Проверьте подключение и попробуйте снова.',
    },
    es: {
      turn: 'Gira el teléfono en horizontal: el juego está hecho para jugarse así.', playAnyway: 'Jugar así',
      retry: 'Reintentar', ok: 'Aceptar', downloadSave: 'Descargar la partida dañada',
      download: 'No se pudo descargar el juego. Comprueba la conexión y vuelve a intentarlo.',
      readFailed: 'No se pudo leer tu partida guardada del almacenamiento del navegador. El juego no ha empezado, así que la partida sigue como estaba. Vuelve a intentarlo o reinicia el navegador.',
      blocked: 'Este navegador bloquea el almacenamiento de este sitio, así que tu progreso no se conservará al salir. Permite los datos del sitio (cookies) para esta página para conservarlo.',
      noStorage: 'Este navegador no da almacenamiento al juego (una ventana privada puede causarlo): puedes jugar, pero tu progreso no se conservará al salir.',
      refused: 'El navegador negó su almacenamiento al juego: puedes jugar, pero tu progreso no se conservará al salir.',
      full: 'El almacenamiento del navegador para este sitio está lleno o no responde: el progreso a partir de ahora puede no conservarse. Libera espacio y recarga la página.',
      writeFailed: 'No se pudo guardar tu progreso en el almacenamiento del navegador: el progreso a partir de ahora puede no conservarse.',
      damaged: 'Tu partida guardada estaba dañada y no se pudo leer, así que ha empezado una partida nueva. La partida dañada se ha apartado: puedes descargarla.',
      languageFailed: 'No se pudo descargar el idioma elegido, así que el juego sigue en este. Comprueba la conexión y vuelve a intentarlo.',
    },
  };

  function fromBrowser() {
    var wanted = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']);
    for (var i = 0; i < wanted.length; ++i) {
      var tag = String(wanted[i] || '').toLowerCase();
      if (/^zh-(tw|hk|mo|hant)/.test(tag)) return 'zh-Hant';
      if (tag.indexOf('zh') === 0) return 'zh-Hans';
      var base = tag.split('-')[0];
      if (TEXTS[base]) return base;
    }
    return 'en';
  }

  // The code of one of the game's language numbers; null for any other value.
  window.purrLanguageCode = function (language) {
    return typeof language === 'number' && CODES[language] ? CODES[language] : null;
  };
  // The code of the player's language: the game's stored choice (a number), else the browser's.
  window.purrLanguage = function (stored) {
    return typeof stored === 'number' && CODES[stored] ? CODES[stored] : fromBrowser();
  };
  window.purrText = function (key, code) {
    var table = TEXTS[code] || TEXTS.en;
    return table[key] || TEXTS.en[key] || key;
  };
})();
