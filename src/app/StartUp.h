#pragma once

#include <memory>

class CurrentObjects;
class TDMVovaveruze;
class TfrmAbertura;
class TfrmAguarde;

// The program's start-up, in its fixed order: the data module first, then the main window,
// then the windows that live for the whole run (not shown). Run() shows the main window and
// runs the event loop until it closes. Needs a running TApplication.
class StartUp {
public:
    StartUp();
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    TDMVovaveruze& DataModule() { return *m_dataModule; }
    CurrentObjects& Objects() { return *m_objects; }
    TfrmAbertura& MainWindow() { return *m_main; }

    int Run();

private:
    std::unique_ptr<TDMVovaveruze> m_dataModule;
    std::unique_ptr<CurrentObjects> m_objects;
    std::unique_ptr<TfrmAbertura> m_main;
};
