#pragma once
// Playing a WAV file in the background: the call returns at once and the
// sound plays on its own. The default back-end runs the system's command-line
// player ("aplay -q FILE", or "paplay FILE") when one is on the PATH and does
// nothing otherwise; tests install a silent back-end that records the files.
#include <string>
#include <vector>

namespace plat {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Starts playing the file and returns without waiting.
    virtual void PlayAsync(const std::string& wavFile) = 0;
};

// The back-end in force: the command-line player unless a test installed another.
SoundBackend& Sound();
// Installs a back-end (nullptr restores the player); returns the previous one.
SoundBackend* SetSoundBackend(SoundBackend* backend);

// Plays the WAV file asynchronously; whether it could be played is not reported.
void PlaySoundAsync(const std::string& wavFile);

// Plays nothing; records the file names asked for.
class RecordingSoundBackend : public SoundBackend {
public:
    void PlayAsync(const std::string& wavFile) override { played.push_back(wavFile); }
    std::vector<std::string> played;
};

}  // namespace plat
