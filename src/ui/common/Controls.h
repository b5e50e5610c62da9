#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls made with their documented object names, which the tests find them by.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr);
