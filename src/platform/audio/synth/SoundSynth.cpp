/*
 * Turns a recipe map into samples by adding every layer into one shared buffer. Each layer is read
 * and checked, expanded into timed events from its notes or a single tone, multiplied by its
 * repeats, and then rendered event by event. Echo, the loop cross-fade and peak scaling follow in
 * that order on the finished mix. One noise generator serves the whole render, for both noise
 * waves and repeat jitter, so the same recipe and seed give the same clip, while reordering layers
 * can change the noise each one gets.
 */
#include "platform/audio/synth/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/DataJson.h"
#include "common/FileText.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 120.0;

// A missing key, a value that does not parse as a number, and an infinity or NaN all give the
// fallback, so the arithmetic further on starts from finite values.
double Num(const DataMap& map, std::string_view key, double fallback) {
  const DataValue* v = data::Find(map, key);
  if (!v) return fallback;
  auto d = v->ParseDouble();
  return d && std::isfinite(*d) ? *d : fallback;
}

// A two-pole filter (the usual audio cookbook forms).
struct Biquad {
  // The starting coefficients pass the input through unchanged.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Only the coefficients change here; the remembered samples stay, so the cut-off can move in the
  // middle of a sound without restarting the filter.
  void Set(const std::string& type, double freq, double q) {
    // The ceiling is 19,845 Hz, below half the sample rate, where these formulas stop working. The
    // floor on q keeps the division for alpha finite.
    freq = std::clamp(freq, 10.0, SoundSynth::kSampleRate * 0.45);
    q = std::max(q, 0.05);
    double w = 2 * kPi * freq / SoundSynth::kSampleRate;
    double cs = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    if (type == "highpass") {
      b0 = (1 + cs) / 2;
      b1 = -(1 + cs);
      b2 = (1 + cs) / 2;
    } else if (type == "bandpass") {
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
    } else {
      b0 = (1 - cs) / 2;
      b1 = 1 - cs;
      b2 = (1 - cs) / 2;
    }
    a1 = -2 * cs;
    a2 = 1 - alpha;
    // Dividing by a0 once here spares Run a division per sample.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Noise {
  uint32_t state;
  double p0 = 0, p1 = 0, p2 = 0, brown = 0;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  double White() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The 32-bit state divided by 2^31 lies between 0 and 2, so the result lies between -1 and 1.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
  // Sums three smoothed copies of the same white noise, each with a different memory, plus a
  // little of the raw noise. The slow ones lift the low frequencies, which gives a spectrum
  // falling gently with pitch.
  double Pink() {
    double w = White();
    p0 = 0.99765 * p0 + w * 0.0990460;
    p1 = 0.96300 * p1 + w * 0.2965164;
    p2 = 0.57000 * p2 + w * 1.0526913;
    return (p0 + p1 + p2 + w * 0.1848) * 0.25;
  }
  double Brown() {
    // A random walk: each step adds a little white noise, while the clamp and the slight shrink
    // pull it back so it cannot drift away. The result can exceed 1, which the final peak scaling
    // absorbs.
    brown = std::clamp(brown + White() * 0.04, -1.0, 1.0);
    brown *= 0.998;
    return brown * 2.5;
  }
};

// One sounding of a layer: when it starts, how long it lasts, its pitch and loudness.
struct Event {
  double start;
  double length;
  double freq;
  double gain;
};

// Times are in seconds and frequencies in hertz. Zero in freqEnd or filterFreqEnd means no sweep,
// zero in glide means the whole event, and zero in decay means the level holds.
struct Layer {
  std::string wave = "sine";
  double freq = 440, freqEnd = 0, glide = 0, duty = 0.5;
  double attack = 0.002, hold = 0, decay = 0, release = 0.01, gain = 1;
  double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
  bool filtered = false;
  std::string filterType = "lowpass";
  double filterFreq = 1000, filterFreqEnd = 0, filterQ = 0.707;
};

bool ReadLayer(const DataMap& map, Layer& layer, std::string* error) {
  layer.wave = data::Text(map, "wave");
  if (layer.wave.empty()) layer.wave = "sine";
  static const char* kWaves[] = {"sine", "triangle", "square", "saw", "noise", "pink", "brown"};
  if (std::none_of(std::begin(kWaves), std::end(kWaves),
                   [&](const char* w) { return layer.wave == w; })) {
    if (error) *error = "unknown wave \"" + layer.wave + "\"";
    return false;
  }
  layer.freq = Num(map, "freq", 440);
  layer.freqEnd = Num(map, "freqEnd", 0);
  layer.glide = Num(map, "glide", 0);
  layer.duty = std::clamp(Num(map, "duty", 0.5), 0.05, 0.95);
  layer.attack = std::max(0.0, Num(map, "attack", 0.002));
  layer.hold = std::max(0.0, Num(map, "hold", 0));
  layer.decay = std::max(0.0, Num(map, "decay", 0));
  layer.release = std::max(0.0, Num(map, "release", 0.01));
  layer.gain = Num(map, "gain", 1);
  // A list that does not have exactly two entries is ignored without an error, leaving the effect
  // off.
  if (const DataList* v = data::FindList(map, "vibrato"); v && v->size() == 2) {
    layer.vibRate = (*v)[0].ReadDouble();
    layer.vibDepth = (*v)[1].ReadDouble();
  }
  if (const DataList* t = data::FindList(map, "tremolo"); t && t->size() == 2) {
    layer.tremRate = (*t)[0].ReadDouble();
    layer.tremDepth = std::clamp((*t)[1].ReadDouble(), 0.0, 1.0);
  }
  if (const DataMap* f = data::FindMap(map, "filter")) {
    layer.filtered = true;
    layer.filterType = data::Text(*f, "type");
    if (layer.filterType.empty()) layer.filterType = "lowpass";
    if (layer.filterType != "lowpass" && layer.filterType != "highpass" &&
        layer.filterType != "bandpass") {
      if (error) *error = "unknown filter \"" + layer.filterType + "\"";
      return false;
    }
    layer.filterFreq = Num(*f, "freq", 1000);
    layer.filterFreqEnd = Num(*f, "freqEnd", 0);
    layer.filterQ = Num(*f, "q", 0.707);
  }
  return true;
}

// Moves by equal ratios rather than equal hertz, so the pitch changes evenly to the ear: from 440
// to 880, halfway gives about 622. A target of zero or less keeps the starting value.
double Glide(double from, double to, double progress) {
  if (to <= 0 || from <= 0) return from;
  return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

// Adds one event to the buffer rather than overwriting it, so overlapping events mix. Parts
// outside the buffer are cut off.
void RenderEvent(const Layer& layer, const Event& e, Noise& noise, std::vector<float>& out) {
  const double rate = SoundSynth::kSampleRate;
  long first = std::lround(e.start * rate);
  long count = std::lround(e.length * rate);
  if (count <= 0) return;
  Biquad filter;
  double phase = 0;
  double glide = layer.glide > 0 ? layer.glide : e.length;
  // The sweep keeps its interval for every note: a layer going from 440 to 220 makes a note at 880
  // fall to 440.
  double freqEnd = layer.freqEnd > 0 ? e.freq * layer.freqEnd / layer.freq : 0;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    // Jitter or a negative start can place an event before the clip. Those samples are skipped
    // while i still counts, so the envelope enters partway through.
    if (at < 0) continue;
    if (at >= static_cast<long>(out.size())) break;
    double t = i / rate;
    double f = Glide(e.freq, freqEnd, t / glide);
    if (layer.vibDepth != 0)
      f *= std::pow(2.0, layer.vibDepth / 12.0 * std::sin(2 * kPi * layer.vibRate * t));
    // Phase is accumulated from the current frequency instead of computed from t, so glides and
    // vibrato bend the wave without jumps. Wrapping keeps it within one cycle, from 0 up to 1.
    phase += f / rate;
    phase -= std::floor(phase);
    double s;
    if (layer.wave == "sine") {
      s = std::sin(2 * kPi * phase);
    } else if (layer.wave == "triangle") {
      s = 4 * std::fabs(phase - 0.5) - 1;
    } else if (layer.wave == "square") {
      s = phase < layer.duty ? 0.8 : -0.8;
    } else if (layer.wave == "saw") {
      s = (2 * phase - 1) * 0.8;
    } else if (layer.wave == "noise") {
      s = noise.White();
    } else if (layer.wave == "pink") {
      s = noise.Pink();
    } else {
      s = noise.Brown();
    }
    if (layer.filtered) {
      // The sweep moves in steps of 32 samples, under a millisecond, which avoids the trigonometry
      // in Set for every sample.
      if (i % 32 == 0) {
        double ff = layer.filterFreqEnd > 0
                        ? Glide(layer.filterFreq, layer.filterFreqEnd, t / e.length)
                        : layer.filterFreq;
        filter.Set(layer.filterType, ff, layer.filterQ);
      }
      s = filter.Run(s);
    }
    double env;
    // With a zero attack this test is false from the first sample, so the division never meets
    // zero.
    if (t < layer.attack) {
      env = t / layer.attack;
    } else if (t < layer.attack + layer.hold || layer.decay <= 0) {
      env = 1;
    } else {
      // Decay is a time constant, not a duration: after that many seconds the level is about 0.37,
      // after twice as many about 0.14.
      env = std::exp(-(t - layer.attack - layer.hold) / layer.decay);
    }
    // Release is counted back from the end, so it lies inside the event's length and scales
    // whatever level the envelope has there. It brings the end close to zero to avoid a click.
    double left = e.length - t;
    if (layer.release > 0 && left < layer.release) env *= std::max(0.0, left / layer.release);
    // The factor swings between 1 and 1 minus the depth, so tremolo only ever lowers the level.
    if (layer.tremDepth > 0)
      env *= 1 - layer.tremDepth * 0.5 * (1 + std::sin(2 * kPi * layer.tremRate * t));
    out[static_cast<size_t>(at)] += static_cast<float>(s * env * e.gain);
  }
}

// The notes of a pattern as events; false with a reason when a token is not a note.
bool NoteEvents(const std::string& pattern, double start, double step, double legato, double gain,
                std::vector<Event>& events, std::string* error) {
  // Tokens follow each other in time. With a step of 0.25 and legato 0.9, "G4+B4:2" starts both
  // notes together, sounds them for 0.45 seconds and moves the next token on by 0.5.
  std::istringstream in(pattern);
  std::string token;
  double at = start;
  while (in >> token) {
    double steps = 1;
    size_t colon = token.find(':');
    if (colon != std::string::npos) {
      try {
        steps = std::stod(token.substr(colon + 1));
      } catch (...) {
        steps = -1;
      }
      // Written as a negation so that NaN is refused along with zero and negative lengths.
      if (!(steps > 0)) {
        if (error) *error = "bad note length in \"" + token + "\"";
        return false;
      }
      token = token.substr(0, colon);
    }
    if (token != "-") {
      std::stringstream chord(token);
      std::string note;
      while (std::getline(chord, note, '+')) {
        auto f = SoundSynth::NoteFrequency(note);
        if (!f) {
          if (error) *error = "not a note: \"" + note + "\"";
          return false;
        }
        events.push_back({at, steps * step * legato, *f, gain});
      }
    }
    at += steps * step;
  }
  return true;
}
}  // namespace

std::optional<double> SoundSynth::NoteFrequency(const std::string& note) {
  // Semitones above the C that begins the octave.
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2) return std::nullopt;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Only the first letter ignores case, so "bb3" reads as B flat.
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, which limits octaves to 0 through 9 and refuses "C" and "C10".
  if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
    return std::nullopt;
  int octave = note[i] - '0';
  // A4 gives 5 * 12 + 9 = 69 and so exactly 440 Hz; C5 gives 72, three semitones higher, about 523
  // Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<std::vector<float>> SoundSynth::Render(const DataMap& recipe, std::string* error,
                                                     unsigned seed) {
  double seconds = Num(recipe, "seconds", 0);
  if (!(seconds > 0) || seconds > kMaxSeconds) {
    if (error) *error = "\"seconds\" must be between 0 and 120";
    return std::nullopt;
  }
  const DataList* layers = data::FindList(recipe, "layers");
  if (!layers || layers->empty()) {
    if (error) *error = "no layers";
    return std::nullopt;
  }
  bool loop = data::Find(recipe, "loop") && data::Find(recipe, "loop")->AsBool().value_or(false);
  // A loop is rendered a little too long to have material for the cross-fade: a 0.4 second loop
  // gets a 0.1 second tail.
  double tail = loop ? std::min(0.25, seconds * 0.25) : 0.0;
  size_t length = static_cast<size_t>(std::lround((seconds + tail) * kSampleRate));
  std::vector<float> out(length, 0.0f);
  Noise noise(seed);

  for (const DataValue& entry : *layers) {
    const DataMap* map = entry.AsMap();
    if (!map) {
      if (error) *error = "a layer is not a map";
      return std::nullopt;
    }
    Layer layer;
    if (!ReadLayer(*map, layer, error)) return std::nullopt;
    double start = Num(*map, "start", 0);
    double len = Num(*map, "length", seconds + tail - start);
    std::vector<Event> base;
    std::string notes = data::Text(*map, "notes");
    if (!notes.empty()) {
      double step = Num(*map, "step", 0.25);
      if (!(step > 0)) {
        if (error) *error = "\"step\" must be positive";
        return std::nullopt;
      }
      if (!NoteEvents(notes, start, step, std::clamp(Num(*map, "legato", 0.9), 0.05, 1.0),
                      layer.gain, base, error))
        return std::nullopt;
    } else {
      base.push_back({start, len, layer.freq, layer.gain});
    }
    std::vector<Event> events = base;
    if (const DataMap* rep = data::FindMap(*map, "repeat")) {
      int count = std::clamp(static_cast<int>(Num(*rep, "count", 1)), 1, 2000);
      double every = Num(*rep, "every", 0.1);
      double jitter = Num(*rep, "jitter", 0);
      double pitchStep = Num(*rep, "pitchStep", 0);
      double gainStep = Num(*rep, "gainStep", 1);
      // The copies replace the base events, and copy 0 keeps their pitch and gain. Pitch rises by
      // pitchStep semitones per copy, and gain multiplies: a gainStep of 0.5 gives 1, 0.5, 0.25.
      events.clear();
      for (int r = 0; r < count; ++r) {
        double shift = r * every + (jitter > 0 ? noise.White() * jitter : 0);
        for (const Event& e : base)
          events.push_back({e.start + shift, e.length, e.freq * std::pow(2.0, pitchStep * r / 12),
                            e.gain * std::pow(gainStep, r)});
      }
    }
    for (const Event& e : events) RenderEvent(layer, e, noise, out);
  }

  if (const DataMap* echo = data::FindMap(recipe, "echo")) {
    // At least one sample of delay is needed, since wet[i] is built from an earlier wet value.
    // Feedback stays below 1 so the repeats die away.
    size_t delay = static_cast<size_t>(std::max(1.0, Num(*echo, "delay", 0.2) * kSampleRate));
    float feedback = static_cast<float>(std::clamp(Num(*echo, "feedback", 0.3), 0.0, 0.9));
    float mix = static_cast<float>(std::clamp(Num(*echo, "mix", 0.3), 0.0, 1.0));
    std::vector<float> wet(out.size(), 0.0f);
    // A single click of 1 with feedback 0.3 returns as 1, 0.3 and 0.09 at successive delays,
    // before mix scales them.
    for (size_t i = delay; i < out.size(); ++i) wet[i] = out[i - delay] + wet[i - delay] * feedback;
    for (size_t i = 0; i < out.size(); ++i) out[i] += wet[i] * mix;
  }

  if (loop) {
    // The tail rendered past the end fades into the start, so the loop has no seam.
    size_t keep = static_cast<size_t>(std::lround(seconds * kSampleRate));
    size_t fade = out.size() - keep;
    for (size_t i = 0; i < fade; ++i) {
      float w = static_cast<float>(i) / static_cast<float>(fade);
      // At i = 0 the weight is 0, so the clip begins with the sample that originally followed its
      // last one, and the wrap is continuous.
      out[i] = out[i] * w + out[keep + i] * (1.0f - w);
    }
    out.resize(keep);
  }

  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  float gain = static_cast<float>(std::clamp(Num(recipe, "gain", 0.9), 0.0, 1.0));
  // Layer gains therefore set only the balance between layers; the recipe's gain sets the final
  // peak. A silent clip is left alone to avoid dividing by almost zero.
  if (peak > 1e-6f)
    for (float& s : out) s = s / peak * gain;
  return out;
}

std::map<std::string, DataMap> SoundSynth::LoadRecipes(const std::filesystem::path& folder,
                                                       std::vector<std::string>* problems) {
  std::map<std::string, DataMap> recipes;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec && problems) problems->push_back("recipe folder unreadable: " + folder.string());
  // Directory order is unspecified. Sorting makes the result repeatable when two files define the
  // same name: the later file wins.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    FileText text = ReadFileText(file, datajson::kMaxTextBytes);
    std::string why = text.error;
    auto parsed = text.read() ? datajson::ReadLeniently(text.text, nullptr, &why) : std::nullopt;
    const DataMap* map = parsed ? parsed->AsMap() : nullptr;
    if (!map) {
      if (problems) problems->push_back(file.filename().string() + ": not a JSON map " + why);
      continue;
    }
    // A key starting with an underscore may hold something other than a map without being
    // reported, but a map under such a key is still loaded.
    for (const auto& [name, recipe] : *map) {
      if (const DataMap* r = recipe.AsMap()) {
        recipes[name] = *r;
      } else if (name.rfind("_", 0) != 0 && problems) {
        problems->push_back(file.filename().string() + ": " + name + " is not a recipe");
      }
    }
  }
  return recipes;
}
