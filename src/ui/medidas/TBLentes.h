#pragma once

#include <QString>
#include <array>

// The trial lens of both eyes: sphere, cylinder and axis as the new exam stores them. Spheres
// and cylinders are kept as signed texts with two decimals ("+1.50", "-0.75", with the
// locale's separator); axes as typed. Computes the near lens from the patient's age: the
// cylinder folded into the sphere and the near addition of the age added.
class TBLentes {
public:
    enum Campo { EsfOD, CilOD, EixoOD, EsfOS, CilOS, EixoOS, NumCampos };
    using Textos = std::array<QString, NumCampos>;

    // Spheres and cylinders empty or real numbers, axes empty or whole numbers from 0 to 180
    // (also written with decimals, as the stored "0.00" of an empty axis).
    static bool CheckDados(const Textos& textos);

    // Checks and takes the six texts, transposing each eye to a positive cylinder first when
    // asked. Returns the operator's message when a text is refused, and then keeps every value
    // it held; an empty text when all were taken.
    QString SetDados(Textos textos, bool transpor);

    // The near lens for that age, for both eyes, from the values held.
    void CalcularPelaIdade(int idade);

    QString Get(Campo campo) const { return m_textos[campo]; }
    QString GetEsfOD() const { return m_textos[EsfOD]; }
    QString GetCilOD() const { return m_textos[CilOD]; }
    QString GetEixoOD() const { return m_textos[EixoOD]; }
    QString GetEsfOS() const { return m_textos[EsfOS]; }
    QString GetCilOS() const { return m_textos[CilOS]; }
    QString GetEixoOS() const { return m_textos[EixoOS]; }
    const Textos& Todos() const { return m_textos; }

    // Single values: a sphere or cylinder is stored in the signed two-decimal form (empty as
    // zero); false, keeping the old value, when the text is no number or not below 100
    // dioptres. An axis is stored as typed (zero as "0.00", with the locale's separator, when
    // empty).
    bool SetEsfera(Campo campo, const QString& texto);
    bool SetCilindro(Campo campo, const QString& texto);
    void SetEixo(Campo campo, const QString& texto);

    // Sphere s, cylinder c and axis a of one eye in positive-cylinder form: when c < 0, s + c,
    // -c and the axis turned by 90 degrees, as general number texts. Empty texts count as 0.
    // False, changing nothing, when a text is no number.
    static bool Transpor(QString& esfera, QString& cilindro, QString& eixo);

    // The signed two-decimal text of a dioptre value ("+0.00" for zero).
    static QString FormatarDioptria(double valor);
    // The part of a cylinder folded into the sphere (0 up to 0.25; about half, in quarter
    // dioptres, up to 1.25; all of it above).
    static double ParcelaCilindro(double cilindro);
    // The near sphere for a distance sphere at an age: the near-addition table.
    static double EsferaPerto(double esfera, int idade);
    // The table's age group, 1 to 7, and sphere class, 1 to 8 (spheres from -3 up).
    static int GrupoIdade(int idade);
    static int ClasseEsfera(double esfera);

private:
    Textos m_textos;
};
