#pragma once

#include <QString>
#include <cstdint>

// A patient summary block: name, then an age byte. Nothing fills it; it travels empty to the
// exam save, which does not store it.
struct TDadosPac {
    QString nome;
    std::uint8_t idade = 0;
};
