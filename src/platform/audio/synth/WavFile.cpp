/*
 * Converts between clips in memory and RIFF WAVE files, always writing 16-bit mono PCM and reading
 * 16-bit mono or stereo. Loading walks the chunks in file order, takes the format from one and
 * returns at the first data chunk, mixing stereo down to mono. Failures are logged and reported
 * through the return value.
 */
#include "platform/audio/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "common/Log.h"

namespace {
// Writes the lowest byte first, as WAVE requires, whatever the machine's own byte order.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 255));
  out.push_back(static_cast<char>(v >> 8));
}
uint32_t Get32(const unsigned char* p) {
  // The top byte is cast before shifting because values of 128 and up would reach the sign bit of
  // an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

bool WavFile::Save(const std::filesystem::path& path) const {
  std::string out;
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header: the full header is 44 bytes, so 36
  // remain besides the samples.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    Log::Error("sound could not be written: " + path.string());
    return false;
  }
  return true;
}

std::optional<WavFile> WavFile::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("sound file missing: " + path.string());
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  auto bad = [&](const char* why) {
    Log::Warning("sound file " + path.string() + " unusable: " + why);
    return std::nullopt;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return bad("not a RIFF WAVE file");
  size_t pos = 12;
  int channels = 0, bits = 0;
  WavFile wav;
  bool haveFormat = false;
  while (pos + 8 <= bytes.size()) {
    uint32_t size = Get32(&bytes[pos + 4]);
    size_t body = pos + 8;
    // Comparing with the bytes left, rather than adding size to body, cannot overflow.
    if (size > bytes.size() - body) return bad("chunk runs past the end");
    // The 16 bytes required here cover the furthest field read, at offset 14.
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
      if (Get16(&bytes[body]) != 1) return bad("not PCM");
      channels = Get16(&bytes[body + 2]);
      wav.sampleRate = static_cast<int>(Get32(&bytes[body + 4]));
      bits = Get16(&bytes[body + 14]);
      haveFormat = true;
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      if (!haveFormat) return bad("data before format");
      if (bits != 16 || (channels != 1 && channels != 2)) return bad("not 16-bit mono or stereo");
      if (wav.sampleRate < 8000 || wav.sampleRate > 192000) return bad("odd sample rate");
      // Rounds down, so an incomplete last frame is dropped.
      size_t frames = size / (2u * static_cast<unsigned>(channels));
      wav.samples.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        const unsigned char* p = &bytes[body + i * 2 * static_cast<size_t>(channels)];
        int v = static_cast<int16_t>(Get16(p));
        // The sum is made as an int, so two loud channels cannot overflow: 30000 and 32000 give
        // 31000.
        if (channels == 2) v = (v + static_cast<int16_t>(Get16(p + 2))) / 2;
        wav.samples[i] = static_cast<int16_t>(v);
      }
      return wav;
    }
    // Chunks start at even offsets: a 5-byte body is followed by one padding byte that its size
    // does not count.
    pos = body + size + (size & 1);
  }
  return bad("no data");
}

std::vector<int16_t> WavFile::FromFloat(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Without the clamp, a sample beyond full scale could wrap to the opposite sign in 16 bits.
    // Scaling by 32767 maps -1 to -32767, so both directions are symmetric.
    float v = std::clamp(samples[i], -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return out;
}
