# One screenshot check: runs the game in a window (on the run's shared display when DISPLAY_FILE names
# one, else under xvfb-run when given, else on SDL's offscreen driver) on a fresh data folder with a fixed seed and fixed frame steps, sets the developer scenario,
# writes the frame after SECONDS of game time and compares it with the reference picture.
# Variables: GAME, COMPARE, DISPLAY_FILE and XVFB_RUN (may be empty), NAME, SCENARIO, SECONDS, REF, OUT_DIR, and WINDOW
# (WIDTHxHEIGHT, 1280x720 when not given), LANG (a language name, English when not given),
# WATCH_SECONDS (how long a run may take before it counts as stuck, 120 when not given) and GAME_ENV
# (NAME=VALUE: one more environment variable for the game, e.g. SDL_RENDER_DRIVER=software).
foreach(var GAME COMPARE NAME SCENARIO SECONDS REF OUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunShot.cmake needs -D${var}=...")
  endif()
endforeach()

if(NOT DEFINED WINDOW OR WINDOW STREQUAL "")
  set(WINDOW 1280x720)
endif()
if(NOT DEFINED LANG OR LANG STREQUAL "")
  set(LANG English)
endif()
set(data "${OUT_DIR}/${NAME}-data")
set(shot "${OUT_DIR}/${NAME}.png")
set(diff "${OUT_DIR}/${NAME}-diff.png")
file(REMOVE_RECURSE "${data}")
file(REMOVE "${shot}" "${diff}")
file(MAKE_DIRECTORY "${data}")

set(ENV{SDL_AUDIODRIVER} dummy)
if(DEFINED GAME_ENV AND NOT GAME_ENV STREQUAL "")
  if(NOT GAME_ENV MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
    message(FATAL_ERROR "GAME_ENV must be NAME=VALUE, not '${GAME_ENV}'")
  endif()
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endif()
# The software GL driver would start a drawing thread per core in every game process; the checks run
# side by side, so two each keep a small machine from being swamped (the pixels are the same).
if(NOT DEFINED ENV{LP_NUM_THREADS})
  set(ENV{LP_NUM_THREADS} 2)
endif()
# In the sanitizer build the system GL driver's own allocations are reported as leaks at exit; the
# game's memory errors are still caught (only the exit-time leak check is off for this process).
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(game_args --data-dir "${data}" --seed 20240310 --lang "${LANG}" --fixed-step --scenario "${SCENARIO}"
  --seconds "${SECONDS}" --screenshot "${shot}" --window "${WINDOW}")
set(display "")
if(DEFINED DISPLAY_FILE AND NOT DISPLAY_FILE STREQUAL "")
  if(NOT EXISTS "${DISPLAY_FILE}")
    message(FATAL_ERROR "the shared display is not running (no ${DISPLAY_FILE})")
  endif()
  file(STRINGS "${DISPLAY_FILE}" display LIMIT_COUNT 1)
endif()
# A picture takes seconds (tens under the sanitizers); a game still running after two minutes is stuck
# (seen once in hundreds of runs on a shared display): Watch.sh prints its threads' stacks and ends it,
# and the check runs the game once more on a fresh data folder. A second stuck run fails the check.
if(NOT DEFINED WATCH_SECONDS)
  set(WATCH_SECONDS 120)
endif()
set(watch sh "${CMAKE_CURRENT_LIST_DIR}/Watch.sh" ${WATCH_SECONDS})
foreach(attempt 1 2)
  file(REMOVE "${shot}")
  file(REMOVE_RECURSE "${data}")
  file(MAKE_DIRECTORY "${data}")
  if(display)
    set(ENV{DISPLAY} "${display}")
    execute_process(COMMAND ${watch} "${GAME}" ${game_args} RESULT_VARIABLE rc)
  elseif(XVFB_RUN)
    execute_process(COMMAND ${watch} "${XVFB_RUN}" -a -s "-screen 0 1920x1200x24" "${GAME}" ${game_args}
      RESULT_VARIABLE rc)
  else()
    set(ENV{SDL_VIDEODRIVER} offscreen)
    execute_process(COMMAND ${watch} "${GAME}" ${game_args} RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 124)
    break()
  endif()
  message(WARNING "${NAME}: run ${attempt} of the game was stuck after ${WATCH_SECONDS} s (its stacks above)")
endforeach()
if(NOT rc EQUAL 0 OR NOT EXISTS "${shot}")
  message(FATAL_ERROR "the game did not write ${shot} (exit ${rc})")
endif()

execute_process(COMMAND "${COMPARE}" "${shot}" "${REF}" --diff "${diff}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}: the screenshot ${shot} differs from ${REF} (differences in red: ${diff})")
endif()
