#pragma once

#include "analysis/IndexList.h"

#include <QString>
#include <cstdint>
#include <utility>

// Where a TBNormalRef takes its normal and spread arrays from: the NormalRef table
// (TDNormalRef) or arrays given directly.
class NormalRefSource {
public:
    virtual ~NormalRefSource() = default;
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
