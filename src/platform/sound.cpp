/*
 * Provides the sound back-end slot and its default back-end. That back-end plays a file by
 * starting an external command-line player as a separate process and never looks at whether the
 * start succeeded.
 */
#include "platform/sound.h"

#include "platform/backend_slot.h"
#include "platform/process.h"
#include "util/executable_path.h"

namespace plat {

namespace {

class PlayerSoundBackend : public SoundBackend {
public:
    void PlayAsync(const std::string& wavFile) override {
        ProcessRequest request;
        // aplay is preferred when both players are on the PATH; with neither, the request is
        // dropped silently.
        if (std::string aplay = FindExecutableOnPath("aplay"); !aplay.empty()) {
            request.program = aplay;
            request.arguments = {"-q", wavFile};
        } else if (std::string paplay = FindExecutableOnPath("paplay"); !paplay.empty()) {
            request.program = paplay;
            request.arguments = {wavFile};
        } else {
            return;
        }
        // The player's own complaints (no sound device) stay out of the terminal.
        request.stdoutFile = "/dev/null";
        request.stderrFile = "/dev/null";
        // The returned handle is discarded; the process keeps running and is reaped by the process
        // layer.
        StartProcess(request);
    }
};

BackendSlot<SoundBackend, PlayerSoundBackend>& Slot() {
    static BackendSlot<SoundBackend, PlayerSoundBackend> slot;
    return slot;
}

}  // namespace

SoundBackend& Sound() { return Slot().Get(); }

SoundBackend* SetSoundBackend(SoundBackend* backend) { return Slot().Set(backend); }

void PlaySoundAsync(const std::string& wavFile) { Sound().PlayAsync(wavFile); }

}  // namespace plat
