#pragma once

#include <QList>
#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls made with their documented object names, which the tests find them by.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr);

// A screen's row of buttons: its actions on the left, help and close on the right.
QHBoxLayout* ButtonRow(const QList<QPushButton*>& actions, const QList<QPushButton*>& right);

// The foot of a small dialog: "btnOk" (the default), "btnCancelar" and "btnAjuda", made in that
// order, Cancelar rejecting the dialog; their row has Ajuda on the left.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* ajuda;
    QHBoxLayout* row;
};
DialogButtons NewDialogButtons(QDialog* dialog, const QString& okText);
