// The folder's sync after a rename, in a browser tab: the data folder is in memory until the page
// copies it whole to the site's storage after the frame that changed it (page.js), so there is no
// folder of the system to sync and the rename is as durable as it can be once it is done.
#include "engine/DurableFile.h"

namespace eng {

bool SyncFolderOf(const std::filesystem::path&, std::string*) { return true; }

}  // namespace eng
