// The settings file "quorvante.ini". Reading never changes it and tells the player
// nothing; the grid price settings read from it save and read back the same; writing
// a key changes that key alone (a UTF-8 file stays UTF-8), and deleting it leaves no
// line of it, whatever else the file holds. The same bytes in a file past the size
// bound are refused: the player is told once, the defaults hold, and no save replaces
// the file. The list of a section's keys agrees with getString.
#include "core/gridConfig.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"
#include "core/platform/profile.h"
#include "support/fuzzSupport.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

std::string trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
bool startsWithUtf8Mark(std::string_view bytes) { return bytes.starts_with(kUtf8Mark); }
// A name holding a carriage return or a NUL (a hand-edited line may) could not read
// back as written.
bool unwritable(std::string_view name) {
    return name.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos;
}

struct Probe {
    std::string section, key;
};

// Section and key names that the file's lines suggest, a few of each, every pair.
// The names are read as the file is written: UTF-8 after its mark, else code page 1252.
std::vector<Probe> probesOf(const std::string& bytes) {
    std::vector<std::string> sections{"grille"}, keys{"unite_monnaie"};
    const bool utf8 = startsWithUtf8Mark(bytes);
    const auto name = [utf8](std::string_view text) { return utf8 ? trimmed(text) : qv::cp1252::toUtf8(trimmed(text)); };
    std::size_t start = utf8 ? kUtf8Mark.size() : 0;
    while (start < bytes.size() && sections.size() < 4 && keys.size() < 4) {
        auto end = bytes.find_first_of("\r\n", start);  // a line ends at CR LF, LF or a lone CR
        if (end == std::string::npos) end = bytes.size();
        const std::string line = trimmed(std::string_view(bytes).substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            if (const auto close = line.find(']'); close != std::string::npos)
                sections.push_back(name(std::string_view(line).substr(1, close - 1)));
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            const std::string key = name(std::string_view(line).substr(0, eq));
            if (!key.empty()) keys.push_back(key);
        }
    }
    std::vector<Probe> probes;
    for (const auto& s : sections)
        for (const auto& k : keys) probes.push_back({s, k});
    return probes;
}

constexpr const char* kAbsent = "\x01" "absent";

// What the file holds now (one reading, as a command makes it).
std::vector<std::string> valuesOf(const std::vector<Probe>& probes) {
    const qv::ProfileFile ini = qv::settingsFile();
    std::vector<std::string> out;
    for (const auto& p : probes) out.push_back(ini.getString(p.section, p.key, kAbsent));
    return out;
}

// Every probe but the changed one reads as before.
void othersUnchanged(const std::vector<Probe>& probes, const std::vector<std::string>& before, const Probe& changed) {
    const auto after = valuesOf(probes);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (sameName(probes[i].section, changed.section) && sameName(probes[i].key, changed.key)) continue;
        QV_FUZZ_CHECK(after[i] == before[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "quorvante.ini");
    const auto& dir = run.dir;
    const auto& shown = run.services.messages.shown;

    gridConfig config;
    config.load();
    QV_FUZZ_CHECK(dir.read("quorvante.ini") == run.input);
    // A stored price no single-precision number holds is refused, and reported; a
    // readable file raises no other box.
    const double stored = numtext::leadingNumber(settingsFile().getString("grille", "prix_grille", ".6"));
    QV_FUZZ_CHECK(std::isfinite(config.price()));
    if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) {
        QV_FUZZ_CHECK(shown.size() == 1);
        run.services.messages.shown.clear();
    }
    QV_FUZZ_CHECK(config.save());
    gridConfig again;
    again.load();
    QV_FUZZ_CHECK(again.monneyUnit() == config.monneyUnit());
    // The price read back is the same value (a zero is written "0" whatever its sign).
    const float p1 = again.price(), p2 = config.price();
    QV_FUZZ_CHECK(p1 == p2);
    QV_FUZZ_CHECK(shown.empty());

    const auto probes = probesOf(run.input);
    // A section's key lines read as getString reads them: the first line of a name in
    // the section's first part gives its value.
    dir.write("quorvante.ini", run.input);
    const ProfileFile read = settingsFile();
    for (const Probe& p : probes) {
        std::string first = kAbsent;
        for (const auto& key : read.sectionKeys(p.section))
            if (key.part == 0 && sameName(key.name, p.key)) {
                first = key.value;
                break;
            }
        QV_FUZZ_CHECK(read.getString(p.section, p.key, kAbsent) == first);
    }
    for (const Probe& target : {probes.back(), probes.front()}) {
        if (target.key.front() == '[') continue;  // a line "[x]=..." is a section line
        dir.write("quorvante.ini", run.input);
        const auto before = valuesOf(probes);
        if (unwritable(target.section) || unwritable(target.key)) {
            // The write is refused and changes nothing.
            QV_FUZZ_CHECK(!settingsFile().writeString(target.section, target.key, "v"));
            QV_FUZZ_CHECK(dir.read("quorvante.ini") == run.input);
        } else {
            QV_FUZZ_CHECK(settingsFile().writeString(target.section, target.key, "v"));
            QV_FUZZ_CHECK(settingsFile().getString(target.section, target.key, kAbsent) == "v");
            othersUnchanged(probes, before, target);
            // A file that came as UTF-8 stays UTF-8, with its mark.
            QV_FUZZ_CHECK(startsWithUtf8Mark(dir.read("quorvante.ini")) == startsWithUtf8Mark(run.input));
        }

        dir.write("quorvante.ini", run.input);
        QV_FUZZ_CHECK(settingsFile().deleteKey(target.section, target.key));
        QV_FUZZ_CHECK(settingsFile().getString(target.section, target.key, kAbsent) == kAbsent);
        othersUnchanged(probes, before, target);
    }

    // The input, then zeros past the bound (a sparse file: nothing of it is read).
    dir.write("quorvante.ini", run.input);
    const off_t refusedSize = static_cast<off_t>(ProfileFile::kMaxFileBytes + 1 + run.input.size() % 3);
    QV_FUZZ_CHECK(::truncate(run.path.c_str(), refusedSize) == 0);
    gridConfig refused;
    refused.load();
    QV_FUZZ_CHECK(refused.monneyUnit() == "euro" && refused.price() == 0.6f);
    QV_FUZZ_CHECK(shown.size() == 1 && shown[0].text.find(run.path) != std::string::npos);
    QV_FUZZ_CHECK(!config.save());
    QV_FUZZ_CHECK(shown.size() == 2);
    QV_FUZZ_CHECK(files::size(run.path) == static_cast<std::uint64_t>(refusedSize));
    return 0;
}
