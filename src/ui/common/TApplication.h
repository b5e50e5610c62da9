#pragma once

#include <QApplication>

// The program's application object: its title, the Portuguese texts of Qt's own dialogs, and
// the top-level handler that shows an error no window caught and abandons the action.
class TApplication : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kTitulo = "VZ800";

    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
