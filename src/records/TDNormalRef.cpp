/*
 * Loads the normal values and their spreads from one NormalRef row chosen by age, and keeps them
 * as byte arrays for the NormalRefSource readers. Each column read holds one whole number per line
 * of text, which parseBlob turns into bytes.
 */
#include "records/TDNormalRef.h"

#include "core/Convert.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/TDMVovaveruze.h"
#include "records/TextLines.h"

#include <algorithm>

namespace {

const QString kLookup =
    QStringLiteral("SELECT FIRST 1 * FROM NormalRef WHERE (NormalRef.Idade<=:Idade) AND "
                   "(NormalRef.Programa=:Programa) ORDER BY NormalRef.Idade DESC");
constexpr int kYoungestAge = 10;

// Each line is read as a whole number and only its low byte is kept, so 300 becomes 44. A text
// with no lines raises VzError.
TArrayOfByte parseBlob(const QString& text) {
    const QStringList lines = TextLines::Split(text);
    if (lines.isEmpty())
        throw VzError(QStringLiteral("Os valores normais estão vazios"));
    TArrayOfByte values;
    values.reserve(lines.size());
    for (const QString& line : lines)
        values.push_back(static_cast<std::uint8_t>(StrToInt(line) & 0xFF));
    return values;
}

} // namespace

TDNormalRef::TDNormalRef(TDMVovaveruze& dm) : m_dm(dm) {}

bool TDNormalRef::LoadNorms(std::uint8_t age, const QString&, const QString& selector) {
    TDataSet& query = m_dm.IBQueryNormalRef;
    try {
        query.Close();
        query.SetSQL(kLookup);
        // Ages below the youngest row count as that age: 7 searches with 10, and 45 with 45.
        query.SetParam(QStringLiteral("Idade"), std::max<int>(age, kYoungestAge));
        // Only the 30-degree grid has norms; the 24-degree program takes its subset.
        query.SetParam(QStringLiteral("Programa"), QStringLiteral("Central 30º"));
        query.Open();
        if (query.IsEmpty())
            throw VzError(QStringLiteral("Nenhuma linha de normas (NormalRef) para a idade"));
        // The selector picks the row's first column pair or its second pair (the _2 columns).
        const bool first = NormalRefSource::SelectsFirstSet(selector);
        TArrayOfByte normals = parseBlob(query.AsString(first ? "Arquivo" : "Arquivo_2"));
        TArrayOfByte spreads = parseBlob(query.AsString(first ? "Variancia" : "Variancia_2"));
        query.Close();
        // Both arrays are replaced only after both texts have parsed, so a failure leaves the
        // earlier norms in place.
        m_normals = std::move(normals);
        m_spreads = std::move(spreads);
        return true;
    } catch (const VzError&) {
        query.Close();
        MessageService::error(
            QStringLiteral("Não foi possivel localizar o arquivo de estatistica no banco de dados"),
            QStringLiteral("ERROBDES1"));
        return false;
    }
}
