#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

namespace kol {

// The device's form of a pixel shader; each back end has its own.
class CompiledShaderData : public RefCounter {};

// A pixel shader as its user makes it: the assembly text, and the device's
// compiled form once a renderer has compiled it.
class PixelShader : public RefCounter {
public:
    explicit PixelShader(std::string source) : source_(std::move(source)) {}

    const std::string& GetSource() const { return source_; }
    const RefCounterPtr<CompiledShaderData>& GetCompiledData() const { return compiled_; }
    void SetCompiledData(const RefCounterPtr<CompiledShaderData>& data) { compiled_ = data; }

private:
    std::string source_;
    RefCounterPtr<CompiledShaderData> compiled_;
};

}  // namespace kol
