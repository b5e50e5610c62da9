#pragma once

#include "ExameFixture.h"
#include "engine/ProgramaPersonalizado.h"

#include <QDir>
#include <QtTest/QTest>

// Personal programs in the test's application folder.
class PersonalTest : public ExameTest {
protected:
    QString Pasta() { return db.Home().file("Programas/Personalizado"); }
    QStringList Arquivos() { return QDir(Pasta()).entryList(QDir::Files, QDir::Name); }
    QStringList Linhas(const QString& arquivo) {
        return QString::fromLatin1(db.Home().readBytes("Programas/Personalizado/" + arquivo))
            .split("\r\n", Qt::SkipEmptyParts);
    }

    // A program saved as the editor saves it, at a given moment.
    QString Gravar(const QString& nome, const QString& descricao, QDateTime momento,
                   QStringList pontos = {"4%4", "-4%4", "10%4", "-4%-4", "4%-4", "0%-10"},
                   QList<int> iniciais = {0, 1, 3, 4}) {
        ProgramaPersonalizado::Novo p;
        p.coordenadas = pontos;
        p.iniciais = iniciais;
        p.nome = nome;
        p.descricao = descricao;
        p.anguloMax = 30;
        return ProgramaPersonalizado::Gravar(ProgramaPersonalizado::Pasta(), p, momento);
    }

    // A left click on a pixel of a picture.
    static void ClicarEm(QWidget& imagem, QPoint pixel) {
        QTest::mouseClick(&imagem, Qt::LeftButton, Qt::NoModifier, pixel);
    }
};
