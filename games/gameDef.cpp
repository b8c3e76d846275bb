/*
 * Checks file names and labels for user definitions, builds their settings section, key and file
 * name, reads a list's keys back from the settings, and gives a definition its file, grids and
 * label. askDefinitionLabel loops on an input box: labelFaults says why an answer cannot be kept
 * as given, and keepableLabel builds the version offered next. definitionKeys keeps only keys
 * spelled exactly as definitionKey writes them, takes each at most once per part, and sorts them.
 * addGameComb and setGrids keep nComb_ equal to the number of grids, which the bounds check of
 * gameComb relies on.
 */
#include "games/gameDef.h"

#include "core/appState.h"
#include "core/characterName.h"
#include "core/errors.h"
#include "core/platform/blanks.h"
#include "core/platform/cp1252.h"
#include "core/platform/profile.h"
#include "core/services/services.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace qv {

// Refuses "/", "\" and ":", any "..", even inside a name such as "a..b", and any control character
// below 0x20.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20) return false;
    return true;
}

bool isDefinitionFileName(std::string_view name) {
    // More than four characters are needed, so ".gam" alone fails; the extension is compared in
    // lower case, so "JEU.GAM" passes.
    if (!isPlainFileName(name) || name.size() <= 4) return false;
    std::string extension(name.substr(name.size() - 4));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".gam";
}

bool isOwnDefinitionName(std::string_view name) {
    // Unlike isDefinitionFileName, prefix and extension must be lower case here.
    if (!name.starts_with("rgame-") && !name.starts_with("fgame-")) return false;
    if (!name.ends_with(".gam")) return false;
    // The digits lie between the 6-character prefix and ".gam": "rgame-12.gam" has 12 characters
    // and gives "12"; "rgame-.gam" gives an empty string and fails.
    const std::string_view number = name.substr(6, name.size() - 10);
    return !number.empty() && number.size() <= 5 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// Why the file cannot keep a label as given, a line of the box for each cause; empty
// when it can.
std::string labelFaults(const std::string& label) {
    std::string faults;
    if (const std::vector<std::string> outside = cp1252::charsOutside(label); !outside.empty()) {
        faults += outside.size() == 1 ? "\r\n- ce caractère ne peut pas y être écrit :"
                                      : "\r\n- ces caractères ne peuvent pas y être écrits :";
        faults += " " + characterNames(outside);
    }
    // The length is counted in characters, not bytes, so an accented letter counts once.
    if (const std::size_t length = cp1252::charCount(label); length > gameDef::kMaxLabelChars)
        faults += "\r\n- il y tient en " + std::to_string(gameDef::kMaxLabelChars) + " caractères au plus, et en a " +
                  std::to_string(length);
    return faults;
}

// The label without the characters the file has no code for, cut to its length. Where
// characters were taken out, no run of spaces is left, nor a space at the start: of the
// spaces that meet there, one stays between words.
std::string keepableLabel(const std::string& label) {
    std::string kept = label;
    for (const std::string& character : cp1252::charsOutside(label))
        for (std::size_t at = kept.find(character); at != std::string::npos; at = kept.find(character, at)) {
            kept.erase(at, character.size());
            while (at < kept.size() && kept[at] == ' ' && (at == 0 || kept[at - 1] == ' ')) kept.erase(at, 1);
        }
    // The cut comes after cleaning, so removed characters do not use up the 126 allowed.
    return cp1252::leftChars(kept, gameDef::kMaxLabelChars);
}

}  // namespace

std::optional<std::string> askDefinitionLabel(const std::string& prompt) {
    std::string offered;
    // The first box offers an empty answer; each later one offers the kept form of the refused
    // answer.
    for (;;) {
        std::optional<std::string> answer = messages().inputBox(prompt, "Définition du nom du jeu", offered);
        if (!answer) return std::nullopt;
        const std::string faults = labelFaults(*answer);
        if (faults.empty()) return answer;
        messages().messageBox("Le fichier du jeu ne peut pas garder ce nom tel qu'il est donné :" + faults +
                                  "\r\nIl vous est proposé de nouveau tel que le fichier peut le garder.",
                              "Définition du nom du jeu", MsgButtons::Ok, MsgIcon::Warning);
        offered = keepableLabel(*answer);
    }
}

const char* definitionSection(bool fixedList) { return fixedList ? "jeux a positions fixes" : "jeux reduits"; }

std::string definitionKey(std::int32_t k) { return "jeu" + std::to_string(k); }

std::string definitionFileName(bool fixedList, std::int32_t k) {
    return std::string(fixedList ? "fgame-" : "rgame-") + std::to_string(k) + ".gam";
}

std::vector<DefinitionKey> definitionKeys(const ProfileFile& settings, bool fixedList) {
    std::vector<DefinitionKey> keys;
    const char* section = definitionSection(fixedList);
    std::set<std::pair<int, std::string>> seen;  // a key counts once a part, at its first line
    for (const ProfileFile::SectionKey& key : settings.sectionKeys(section)) {
        // "jeu" and a number in decimal digits, as definitionKey writes it.
        const auto digits = numberedKeyDigits(key.name, "jeu");
        // Nine digits at most keep the value within std::int32_t before stol.
        if (!digits || digits->size() > 9) continue;
        const auto index = static_cast<std::int32_t>(std::stol(std::string(*digits)));
        const std::string name = definitionKey(index);
        // "jeu007" parses as 7 but rewrites as "jeu7"; the lengths differ, so it is skipped.
        if (name.size() != key.name.size()) continue;  // leading zeros: not a key the program writes
        // Marked as seen before the "rien" test, so a key holding "rien" also hides any later copy
        // of it in the same part.
        if (!seen.emplace(key.part, name).second) continue;
        std::string value(trimBlanks(key.value));
        if (value != "rien") keys.push_back({index, std::move(value), key.part});
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {  // one key an index a part
        return std::pair(a.part, a.index) < std::pair(b.part, b.index);
    });
    return keys;
}

void gameDef::setFileName(const std::string& name) {
    // Each call makes a new xFile; anyone still holding the old file_ keeps the old object.
    auto file = std::make_shared<xFile>();
    file->setPath(programFolder());
    file->setName(name);
    file_ = std::move(file);
}

void gameDef::showError(int code, const std::vector<std::string>& params) const {
    switch (code) {
    case 3201:
        showErrorBox(code,
                     "Impossible d'accéder à l'élément numérp " + params.at(0) +
                         " (Get gameComb)!\r\nVeuillez contacter le support technique.",
                     MsgIcon::Critical);
        break;
    case 3202:
        showErrorBox(code, "Erreur fatale!!!\r\nVeuillez contacter le support technique.", MsgIcon::Critical);
        break;
    // Codes other than 3201 and 3202 show no box.
    default: break;
    }
}

const qv::gameComb* gameDef::gameComb(std::int32_t i) const {
    if (i < 1 || i > nComb_) {
        showError(3201, {std::to_string(i)});
        return nullptr;
    }
    return &grids_[static_cast<std::size_t>(i) - 1];
}

void gameDef::addStrComb(std::string_view text) {
    qv::gameComb grid;
    grid.fromString(text);
    addGameComb(grid);
}

void gameDef::addGameComb(const qv::gameComb& grid) {
    grids_.push_back(grid);
    nComb_ = static_cast<std::int32_t>(grids_.size());
}

void gameDef::setGrids(std::vector<qv::gameComb> grids) {
    grids_ = std::move(grids);
    nComb_ = static_cast<std::int32_t>(grids_.size());
}

void gameDef::rename() {
    const auto answer = askDefinitionLabel("Donnez le nouveau nom du jeu");
    if (!answer) return;  // Cancel keeps the old label and leaves the file alone
    label_ = *answer;
    // The negative indices keep the file it already has, so the new label is written over the same
    // file.
    save(-1, -1);
}

}  // namespace qv
