#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/media/MP_Atlas.h"
#include "engine/media/MP_Platform.h"
#include "engine/render/Renderer.h"

namespace kol {

// Makes the platform object and the atlases of the second particle library.
class MP_Factory {
public:
    virtual ~MP_Factory() = default;
    virtual std::unique_ptr<MP_Platform> CreatePlatform() = 0;
    // Null when the atlas cannot be made.
    virtual std::unique_ptr<MP_Atlas> CreateAtlas(int width, int height, const std::string& fileName,
                                                  const std::string& folder) = 0;
    virtual void DestroyAtlas(std::unique_ptr<MP_Atlas> atlas) = 0;
};

// Serves one renderer: the first one registered, kept until the factory goes.
class MP_Factory_WRAP : public MP_Factory {
public:
    void RegisterRenderer(const RefCounterPtr<Renderer>& renderer);
    // Does nothing: the served renderer stays while the factory lives.
    void UnregisterRenderer(const Renderer& /*renderer*/) {}

    std::unique_ptr<MP_Platform> CreatePlatform() override;
    // Null while no renderer is served.
    std::unique_ptr<MP_Atlas> CreateAtlas(int width, int height, const std::string& fileName,
                                          const std::string& folder) override;
    void DestroyAtlas(std::unique_ptr<MP_Atlas> atlas) override;

    const std::vector<RefCounterPtr<Renderer>>& GetRenderers() const { return renderers_; }

private:
    std::vector<RefCounterPtr<Renderer>> renderers_;
};

}  // namespace kol
