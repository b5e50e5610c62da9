#pragma once

#include "exam/NormalRefSource.h"

class TDMVovaveruze;

// Reads one row of the NormalRef table through the data module's IBQueryNormalRef: the row of
// the greatest age not above the patient's (ages below 10 count as 10), always the Central 30
// norms, whatever program asked.
class TDNormalRef : public NormalRefSource {
public:
    explicit TDNormalRef(TDMVovaveruze& dm);

    // On failure (no connection, no row, a value that is not a whole number) the operator is
    // told "Não foi possivel localizar o arquivo de estatistica no banco de dados" and the arrays
    // keep what they held.
    bool LoadNorms(std::uint8_t age, const QString& program, const QString& selector) override;
    TArrayOfByte GetNormals() const override { return m_normals; }
    TArrayOfByte GetVariances() const override { return m_spreads; }

private:
    TDMVovaveruze& m_dm;
    TArrayOfByte m_normals;
    TArrayOfByte m_spreads;
};
