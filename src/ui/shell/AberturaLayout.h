#pragma once

#include <QRect>

// Where the main window's artwork puts things: the artwork generator draws the picture from
// these places and the window lays its buttons and its hidden about area over them.
namespace AberturaLayout {

constexpr int kLargura = 790;
constexpr int kAltura = 600;

// The title area that opens the about window: 21 <= x <= 579, 26 <= y <= 139.
constexpr QRect kSobre(21, 26, 559, 114);

struct Botao {
    const char* objectName;
    const char* texto;
    const char* destaque; // the highlight picture, in the artwork folder
    QRect area;
};

// Top to bottom. The "&" marks each function's Alt key, underlined where the name is drawn, as
// in every other window (help is Alt+U there too).
constexpr Botao kBotoes[] = {
    {"BtnImgPacientes", "&Pacientes", "destaque-pacientes.png", QRect(596, 196, 172, 58)},
    {"BtnImgMedico", "&Médico", "destaque-medico.png", QRect(596, 268, 172, 58)},
    {"BtnImgFerramentas", "&Ferramentas", "destaque-ferramentas.png", QRect(596, 340, 172, 58)},
    {"BtnImgAjuda", "Aj&uda", "destaque-ajuda.png", QRect(596, 412, 172, 58)},
    {"BtnImgSair", "&Sair", "destaque-sair.png", QRect(596, 484, 172, 58)},
};

constexpr const char* kPasta = "artwork";
constexpr const char* kImagem = "abertura.jpg";
constexpr const char* kAguarde = "aguarde.png";

} // namespace AberturaLayout
