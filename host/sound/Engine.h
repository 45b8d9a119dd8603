#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "host/sound/Device.h"
#include "host/sound/FileReader.h"
#include "host/sound/Sound.h"

namespace host::sound {

class SampleStream;

// The whole samples of a short file, in one buffer of the device.
struct CachedSamples {
    CachedSamples() = default;
    CachedSamples(const CachedSamples&) = delete;
    CachedSamples& operator=(const CachedSamples&) = delete;
    ~CachedSamples();

    unsigned buffer = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

// How a sound's file is held: chosen by its length, always streamed, or whole.
enum class StreamMode { Automatic = 0, Streamed = 1, Whole = 2 };

// Plays sound files through the process's shared output device. Files up to
// ten seconds are decoded whole and cached by name; longer ones stream on a
// thread of the engine, which is joined when the engine goes. Every call comes
// from one thread; only the streaming thread runs beside it.
class Engine : public kol::RefCounter {
public:
    // The creation arguments are only logged. None when the output device
    // does not open.
    static kol::RefCounterPtr<Engine> Create(int outputDriver, int options, const char* deviceId,
                                             const char* version);
    ~Engine() override;

    // Files open through the newest factory that knows them; there is no other
    // way to a file.
    void AddFileFactory(const kol::RefCounterPtr<FileFactory>& factory);

    // A sound of the file, or none when it cannot be played. Every sound is
    // tracked: a sound nobody holds would keep the engine alive, so a call
    // without track makes none. The sound effects switch has no effect.
    kol::RefCounterPtr<Sound> Play2D(const std::string& fileName, bool looped, bool startPaused, bool track,
                                     StreamMode mode, bool enableEffects);
    // Refills the streams now.
    void Update();

    // Whether the file's samples are in the cache.
    bool IsCached(const std::string& fileName) const;

private:
    friend class Sound;

    explicit Engine(const kol::RefCounterPtr<Device>& device);

    kol::RefCounterPtr<FileReader> OpenFile(const std::string& fileName);
    void AddStream(SampleStream* stream);
    void RemoveStream(SampleStream* stream);
    void ServiceStreams();
    void RunStreaming();

    kol::RefCounterPtr<Device> device_;
    std::vector<kol::RefCounterPtr<FileFactory>> factories_;
    std::map<std::string, std::shared_ptr<const CachedSamples>> cache_;

    // Guards the streams and every call on a streaming sound's source.
    std::mutex streamLock_;
    std::condition_variable streamWake_;
    std::vector<SampleStream*> streams_;
    bool stopStreaming_ = false;
    std::thread streamingThread_;
};

}  // namespace host::sound
