#include "ui/TOpenDialog.h"
std::function<bool(TOpenDialog&)> TOpenDialog::ExecuteHook;
bool TOpenDialog::Execute() {
    return ExecuteHook ? ExecuteHook(*this) : false;
}
