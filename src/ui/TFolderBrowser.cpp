#include "ui/TFolderBrowser.h"
std::function<bool(TFolderBrowser&)> TFolderBrowser::ExecuteHook;
bool TFolderBrowser::Execute() {
    return ExecuteHook ? ExecuteHook(*this) : false;
}
