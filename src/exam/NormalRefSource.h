#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

using TArrayOfByte = std::vector<std::uint8_t>;

// Where the analysis takes its normal and spread arrays from: the NormalRef table of the
// database (records' TDNormalRef) or arrays given directly. The analysis sees only this.
class NormalRefSource {
public:
    virtual ~NormalRefSource() = default;
    // The normative selector "0" reads the first set of norms, any other text the second.
    static bool SelectsFirstSet(const QString& selector) { return selector == QLatin1String("0"); }
    // Loads the row for the age and the selector; false (after telling the operator) when it
    // could not, the arrays then keeping what they held.
    virtual bool LoadNorms(std::uint8_t age, const QString& program, const QString& selector) = 0;
    virtual TArrayOfByte GetNormals() const = 0;
    virtual TArrayOfByte GetVariances() const = 0;
};

// Arrays given directly: every load yields them, whatever the age and selector.
class FixedNormalRef : public NormalRefSource {
public:
    FixedNormalRef(TArrayOfByte normals, TArrayOfByte spreads)
        : m_normals(std::move(normals)), m_spreads(std::move(spreads)) {}

    bool LoadNorms(std::uint8_t, const QString&, const QString&) override { return true; }
    TArrayOfByte GetNormals() const override { return m_normals; }
    TArrayOfByte GetVariances() const override { return m_spreads; }

private:
    TArrayOfByte m_normals;
    TArrayOfByte m_spreads;
};
