#pragma once

#include <QWidget>

class CurrentObjects;
class QLineEdit;

// Lets the operator point the program at its database file when the configured one could not
// be opened. Not modal, above the other windows; it closes itself, freed, once connected.
class TfrmLocalizarDB : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLocalizarDB(CurrentObjects& objects, QWidget* parent = nullptr);

private:
    void procurar();
    void atualizar();

    CurrentObjects& m_objects;
    QLineEdit* m_edtPath;
};
