#pragma once

#include "engine/ExamRun.h"
#include "exam/NormalRefSource.h"

#include <functional>
#include <memory>

// The end-of-run indices with CalcIndices: the norms come from a fresh source for every
// computation (the database's NormalRef table in the windows and the command line), with the
// current normative selector, and T1 read from the live point array.
class RunIndexCalculator : public IndexCalculator {
public:
    using SourceFactory = std::function<std::unique_ptr<NormalRefSource>()>;
    explicit RunIndexCalculator(SourceFactory factory) : m_factory(std::move(factory)) {}

    RunIndices Calculate(const TEstadoExame& state) override;

private:
    SourceFactory m_factory;
};
