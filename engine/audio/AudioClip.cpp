/*
 * Builds clips from WAV data and keeps the audio backend in step with their lifetime. FromWavFile
 * checks and reads a file, then hands the bytes to FromWavBytes, which parses the format and
 * constructs the clip under a fresh id. The backend is told to forget that id before the bytes go
 * away.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
std::uint64_t NextClipId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

AudioClip::AudioClip(Token, std::string clipName, std::vector<std::uint8_t> wav, const WavCodec::Format& f)
    : name(std::move(clipName)), bytes(std::move(wav)), format(f), id(NextClipId()) {}

// This body runs before the members are destroyed, so the bytes still exist while the backend
// drops what it built from them.
AudioClip::~AudioClip() {
    AudioDevice::Backend().ForgetClip(id);
}

void AudioClip::ReleaseWavBytes() {
    // The mixer may play straight from these bytes: its chunk goes before they do.
    AudioDevice::Backend().ForgetClip(id);
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::vector<std::uint8_t> bytes) {
    std::string error;
    auto format = WavCodec::Parse(bytes, error);
    if (!format) {
        Log::Warning("audio: clip '" + name + "' is not a playable WAV: " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(bytes), *format);
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& file, std::string name) {
    if (name.empty())
        name = file.stem().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("audio: clip file '" + file.string() + "' not found");
        return nullptr;
    }
    // 64 * 1,048,576 = 67,108,864 bytes; a file of exactly that size passes the check.
    constexpr std::uintmax_t kMaxBytes = 64u << 20;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxBytes) {
        Log::Warning("audio: clip file '" + file.string() + "' is over 64 MiB");
        return nullptr;
    }
    auto bytes = Resources::ReadFile(file, kMaxBytes);
    if (!bytes) {
        Log::Warning("audio: clip file '" + file.string() + "' could not be read");
        return nullptr;
    }
    return FromWavBytes(std::move(name), std::move(*bytes));
}

}  // namespace qv
