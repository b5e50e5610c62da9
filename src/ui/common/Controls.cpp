#include "ui/common/Controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QHBoxLayout* ButtonRow(const QList<QPushButton*>& actions, const QList<QPushButton*>& right) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : actions)
        row->addWidget(b);
    row->addStretch();
    for (QPushButton* b : right)
        row->addWidget(b);
    return row;
}

DialogButtons NewDialogButtons(QDialog* dialog, const QString& okText) {
    auto* ok = NewButton(dialog, "btnOk", okText);
    auto* cancelar = NewButton(dialog, "btnCancelar", QStringLiteral("&Cancelar"));
    auto* ajuda = NewButton(dialog, "btnAjuda", QStringLiteral("Aj&uda"));
    ok->setDefault(true);
    QObject::connect(cancelar, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, ajuda, ButtonRow({ajuda}, {ok, cancelar})};
}
