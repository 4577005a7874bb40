#include "ui/TApplication.h"

static TApplication application;
TApplication* Application = &application;

void TApplication::Initialize() {}
void TApplication::Run() {}
void TApplication::ProcessMessages() {}
void TApplication::Terminate() {
    terminated_ = true;
}
void TApplication::ShowException(const std::exception& e) {
    if (MessageHook)
        MessageHook(e.what());
}
void TApplication::MessageBox(const std::string& text, UINT) {
    if (MessageHook)
        MessageHook(text);
}
void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}
void TApplication::Forget() {
    forms_.clear();
    mainForm_ = nullptr;
    terminated_ = false;
}
void ShowMessage(const std::string& text) {
    Application->MessageBox(text, 0);
}
void Dispatch(const TNotifyEvent& handler, TControl* sender) {
    try {
        if (handler)
            handler(sender);
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
}
