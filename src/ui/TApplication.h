#pragma once
#include "ui/TForm.h"
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TApplication {
  public:
    // Sets dpi awareness and loads the common control classes; once per
    // process. Forms and tab sheets register their own window classes when
    // the first of them is made.
    void Initialize();
    // Starts OLE on this thread, whose apartment the file and folder dialogs
    // live in; called when the first of them opens, not at every start
    // (under Wine it costs about a tenth of a second). Throws when it fails.
    void InitializeOle();

    std::string Title;

    // Creates a form and adopts it; the first one adopted is the main form.
    template <class T> void CreateForm(T*& form) {
        auto owned = std::make_unique<T>();
        form = owned.get();
        Adopt(std::move(owned));
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it has closed.
    void Run();
    // Handles every message waiting now, then returns (for tests).
    void ProcessMessages();
    // Ends the message loop once the running handler returns.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A message box with the exception's message, titled with Title; an
    // EAbort shows nothing. An error without a message, or that is no
    // exception at all (ShowUnexpected), still says that the action stopped.
    void ShowException(const std::exception& e);
    void ShowUnexpected();
    // A modal message box with an OK button, titled with Title.
    void MessageBox(const std::string& text, UINT icon);
    // A modal question with Yes and No buttons, titled with Title; true for
    // Yes. No is the default button: every question guards a loss.
    bool Ask(const std::string& text);

    // When set, message boxes go here instead of the screen (in-process tests).
    std::function<void(const std::string& text)> MessageHook;
    // When set, questions go here and it gives the answer (in-process tests).
    std::function<bool(const std::string& text)> QuestionHook;

    void Adopt(std::unique_ptr<TForm> form);
    // Destroys every form, the last made first. The program calls it before
    // its entry point returns: at exit, statics the forms use may be gone.
    void Forget();
    ~TApplication();

  private:
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;

void ShowMessage(const std::string& text);

// Runs a handler inside the layer's dispatch: an escaping exception is shown
// by Application->ShowException and the program goes on.
void Dispatch(const TNotifyEvent& handler, TControl* sender);
