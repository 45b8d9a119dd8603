/*
 * Test doubles for the audio layer. FakeAudioFactory makes a FakeAudioPlayer only for file names
 * registered with AddFile, and records every player it makes and every preload request. Tests then
 * move a player's position by hand and read its public fields to see what the code under test did.
 * Stop latches: once a player is stopped, Play no longer sets playing, because nothing clears
 * stopped.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/media/AudioFactory.h"

namespace kol::testing {

// A player whose position the test moves by hand.
class FakeAudioPlayer : public AudioPlayer {
public:
    FakeAudioPlayer(std::string fileName, float length) : fileName(std::move(fileName)), length(length) {}

    void Play() override {
        if (!stopped) {
            playing = true;
        }
    }
    void Stop() override {
        stopped = true;
        playing = false;
    }
    void Pause() override { playing = false; }
    // Either pointer may be null, and the call always reports success.
    bool GetPlayPosition(float* position, float* lengthOut) override {
        if (position != nullptr) {
            *position = this->position;
        }
        if (lengthOut != nullptr) {
            *lengthOut = length;
        }
        return true;
    }
    // A zero length never finishes on its own. For example, with length 30 the player is finished
    // once position reaches 30, unless it is looped.
    bool IsFinished() override { return stopped || (!looped && length > 0 && position >= length); }
    void SetVolume(float value) override { volume = value; }
    float GetVolume() override { return volume; }
    void SetLooped(bool value) override { looped = value; }
    bool IsLooped() override { return looped; }

    std::string fileName;
    float length;
    float position = 0;
    float volume = 1;
    bool looped = false;
    bool playing = false;
    bool stopped = false;
};

// Makes players of the files it was given, with their lengths in seconds,
// and keeps every player it made.
class FakeAudioFactory : public AudioFactory {
public:
    void AddFile(const std::string& name, float length) { lengths_[name] = length; }

    RefCounterPtr<AudioPlayer> CreatePlayer(const std::string& fileName) override {
        const auto found = lengths_.find(fileName);
        // An unregistered name gives null, which is how the code under test sees a missing file.
        if (found == lengths_.end()) {
            return nullptr;
        }
        // The players vector keeps its own reference, so tests can inspect a player after the code
        // under test has dropped it.
        players.push_back(MakeRef<FakeAudioPlayer>(fileName, found->second));
        return players.back();
    }
    void PreloadFile(const std::string& fileName) override { preloaded.push_back(fileName); }

    // The players still held by someone other than this factory.
    int CountPlayersInUse() const {
        int count = 0;
        for (const auto& player : players) {
            // The factory's own entry accounts for one reference. A stopped player is left out
            // even if someone still holds it.
            count += player->GetRefCount() > 1 && !player->stopped ? 1 : 0;
        }
        return count;
    }

    std::vector<RefCounterPtr<FakeAudioPlayer>> players;
    std::vector<std::string> preloaded;

private:
    std::map<std::string, float> lengths_;
};

}  // namespace kol::testing
