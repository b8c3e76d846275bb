/*
 * Fills a tree list and a status label with the result of one statistics run. frmShowStatResult
 * first empties the list, then checks the type code and that enough numbers were chosen, and hands
 * the work to one fill function per group of types. Each fill function declares its columns, adds
 * rows and sets a summary through a Filler. The Filler holds the rows and, when it is destroyed,
 * adds them all at once and sizes each column. BestRow tracks the largest value for the summary.
 * rowNumbers reads the lottery numbers back out of a row's cells, using the same grouping of
 * types.
 */
#include "ui/tabs/StatResultList.h"

#include "core/platform/numtext.h"
#include "games/workTables.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

using modStats::StatRun;

struct Column {
    QString header;
    int widthTwips;  // 0: the list's default width
};

QString threeDigits(long long value) { return paddedNumber(value, 3); }

// The row with the largest value, ties going to the last one; 0 and 0 before any row.
struct BestRow {
    long long value = 0;
    int key = 0;
    // Ties go to the last row offered: offering (3, 5) and then (8, 5) leaves key 8. If every
    // value is 0, as in rows 1 to 49 all at 0, the key ends at 49.
    void offer(int rowKey, long long rowValue) {
        value = std::max(value, rowValue);
        if (rowValue == value) key = rowKey;
    }
};

// The rows appear in the list only when the Filler goes out of scope, at the end of
// frmShowStatResult.
class Filler {
public:
    Filler(QTreeWidget* list, QLabel* status) : list_(list), status_(status) {}
    ~Filler() {
        list_->addTopLevelItems(rows_);
        // A column keeps its design width unless its heading or a cell is wider; a
        // column without one is as wide as its texts.
        for (int i = 0; i < static_cast<int>(designWidths_.size()); ++i) {
            const int design = designWidths_[static_cast<std::size_t>(i)];
            // A design width of 0 means the column takes the width of its texts.
            list_->setColumnWidth(i, std::max(design, columnWidthForTexts(list_, i)));
        }
    }

    void columns(const std::vector<Column>& columns) {
        QStringList headers;
        for (const Column& c : columns) {
            headers << c.header;
            designWidths_.push_back(c.widthTwips > 0 ? tw(c.widthTwips) : 0);
        }
        list_->setHeaderLabels(headers);
    }
    void row(const QStringList& cells) {
        auto* item = new QTreeWidgetItem(cells);
        rows_.append(item);
    }
    // A later call replaces the text, and partnerFrequency depends on this.
    void summary(const QString& text) { status_->setText(text); }

private:
    QTreeWidget* list_;
    QLabel* status_;
    QList<QTreeWidgetItem*> rows_;
    std::vector<int> designWidths_;
};

// The results are indexed from 1, the same as the numbers, sums and periods they count.
std::int32_t result(int i) { return modStats::statResult(i); }

void numberFrequency(Filler& fill) {
    fill.columns({{"N°", 400}, {"Fréquence", 0}});
    BestRow best;
    for (int n = 1; n <= 49; ++n) {
        fill.row({twoDigits(n), threeDigits(result(n))});
        best.offer(n, result(n));
    }
    fill.summary("Numéro le plus sorti: " + twoDigits(best.key) + " (" + plainNumber(best.value) + " fois)");
}

// With k chosen numbers, the headings are "01" to k+1 and then "Fréquence". With {5, 12} chosen, a
// row reads 05, 12, the partner, then the count. Only partners with a positive count get a row.
void partnerFrequency(Filler& fill, const StatRun& run) {
    const std::size_t k = run.chosen.size();
    std::vector<Column> columns;
    for (std::size_t c = 1; c <= k + 1; ++c) columns.push_back({twoDigits(static_cast<long long>(c)), 400});
    columns.push_back({"Fréquence", 0});
    fill.columns(columns);
    QStringList chosen;
    for (std::int16_t x : run.chosen) chosen << twoDigits(x);
    BestRow best;
    for (int i = 1; i <= 49; ++i) {
        if (result(i) <= 0) continue;
        fill.row(QStringList(chosen) << twoDigits(i) << twoDigits(result(i)));
        best.offer(i, result(i));
    }
    fill.summary("");
    // When no partner has a count, the summary stays empty.
    if (best.value < 1) return;
    // Five numbers share the four's heading: the program has always said so.
    const QString prefix = k == 1 ? "Couple le plus sorti: " : k == 2 ? "Triplet le plus sorti: " : "Quadruplet le plus sorti: ";
    fill.summary(prefix + chosen.join(" - ") + " - " + twoDigits(best.key) + " (" + plainNumber(best.value) + " fois)");
}

// Only sums with a positive count are listed, from 1 up to nStatResult.
void sumFrequency(Filler& fill) {
    fill.columns({{"Somme", 600}, {"Fréquence", 0}});
    BestRow best;
    for (int s = 1; s <= modStats::tables().nStatResult; ++s) {
        if (result(s) <= 0) continue;
        fill.row({threeDigits(s), threeDigits(result(s))});
        best.offer(s, result(s));
    }
    fill.summary("Somme la plus fréquente: " + plainNumber(best.key) + " (" + plainNumber(best.value) + " fois)");
}

void perNumberRuns(Filler& fill, std::int16_t typeCode) {
    struct Texts {
        const char* header;
        const char* summary;
    };
    static const Texts kTexts[] = {
        {"Dernière Sortie", "Numéro le plus en retard: "},
        {"Consécutifs", "Numéro le plus en répété: "},
        {"Max sans sortir", "Numéro avec le record de retard: "},
        {"Max consécutifs", "Numéro avec le record de répétition: "},
    };
    // The switch sends only types 7 to 10 here, so the index runs from 0 to 3.
    const Texts& t = kTexts[typeCode - 7];
    fill.columns({{"N°", 400}, {QString::fromUtf8(t.header), 0}});
    BestRow best;
    for (int n = 1; n <= 49; ++n) {
        fill.row({twoDigits(n), twoDigits(result(n))});
        best.offer(n, result(n));
    }
    fill.summary(QString::fromUtf8(t.summary) + plainNumber(best.key) + " (" + plainNumber(best.value) + " tirages)");
}

void unseenTriplets(Filler& fill) {
    fill.columns({{"01", 400}, {"02", 400}, {"03", 400}});
    const auto& triplets = modGame::tripletList();
    int count = 0;
    // Entry 0 is skipped. Only entries whose flag is 0 are listed, and the count in the summary is
    // the number of rows added.
    for (std::size_t t = 1; t < triplets.size(); ++t) {
        if (triplets[t].flag != 0) continue;
        fill.row({twoDigits(triplets[t].num1), twoDigits(triplets[t].num2), twoDigits(triplets[t].num3)});
        ++count;
    }
    fill.summary(plainNumber(count) + " triplets non sortis");
}

void absencePeriods(Filler& fill, const StatRun& run) {
    fill.columns({{"Période", 400}, {"Absences", 400}});
    const auto& t = modStats::tables();
    long long longest = 0;
    for (int p = 1; p <= t.nAbsPeriods; ++p) {
        // at() is bounds-checked and throws std::out_of_range if nAbsPeriods goes past the table.
        const std::int32_t length = t.absPeriods.at(static_cast<std::size_t>(p));
        fill.row({twoDigits(p), twoDigits(length)});
        longest = std::max<long long>(longest, length);
    }
    static const char* const kSubjects[] = {"le numéro ", "le couple (", "le triplet (", "le quadruplet ("};
    QStringList numbers;
    for (std::int16_t x : run.chosen) numbers << plainNumber(x);
    // The wording is picked by how many numbers were chosen. With {4, 17} chosen, the subject
    // reads "le couple (4,17)".
    QString subject = QString::fromUtf8(kSubjects[run.chosen.size() - 1]) + numbers.join(",");
    if (run.chosen.size() > 1) subject += ")";
    fill.summary("Absence maxi pour " + subject + ": " + plainNumber(longest) + " tirages");
}

// The columns of the even-number counts, whose headings set the list's width.
std::vector<Column> evenCountColumns() {
    // statResultListWidth uses these same columns, so the list is wide enough for their long
    // headings.
    return {{"Nombre de numéros pairs", 400}, {"Nombre de combinaisons", 400}};
}

void evenCounts(Filler& fill) {
    fill.columns(evenCountColumns());
    BestRow best;
    for (int e = 1; e <= modStats::tables().nStatResult; ++e) {
        // Result e counts combinations with e − 1 even numbers, so the key in the summary is
        // lowered by 1. A best e of 4 reads "3 numéros pairs".
        fill.row({twoDigits(e - 1), twoDigits(result(e))});
        best.offer(e, result(e));
    }
    fill.summary("Meilleur compromis avec " + plainNumber(best.key - 1) + " numéros pairs");
}

}  // namespace

// Each column counts at its design width or its heading's width, whichever is larger, plus the
// list's frame, and the total is never less than designWidth.
int statResultListWidth(const QTreeWidget* list, int designWidth) {
    int columns = 0;
    for (const Column& column : evenCountColumns())
        columns += std::max(tw(column.widthTwips), sectionWidthForText(list->header(), column.header));
    return std::max(designWidth, columns + listChrome(list));
}

// The list is emptied before any check, so an invalid run leaves it with no rows and no headings.
// Those early returns do not change the status label.
void frmShowStatResult(QTreeWidget* list, QLabel* status, const std::optional<StatRun>& run) {
    // The rows come in unsorted: the heading-click sort is done once, on the click
    // (setSortingEnabled would also stop the headings from taking clicks).
    list->clear();
    list->setColumnCount(0);
    list->setHeaderLabels({});
    list->header()->setStretchLastSection(false);
    if (!run || run->typeCode < 1 || run->typeCode > modStats::kStatTypeCount) return;
    const std::int16_t type = run->typeCode;
    const std::size_t wanted =
        static_cast<std::size_t>(modStats::statTypes()[static_cast<std::size_t>(type - 1)].nSelect);
    // The required count is the type's nSelect.
    if (run->chosen.size() < wanted) return;  // the choice of numbers was not made

    // The Filler's destructor runs after the switch, when this function returns.
    Filler fill(list, status);
    switch (type) {
    case 1: numberFrequency(fill); break;
    case 2: case 3: case 4: case 5: partnerFrequency(fill, *run); break;
    case 6: sumFrequency(fill); break;
    case 7: case 8: case 9: case 10: perNumberRuns(fill, type); break;
    case 11: case 12: unseenTriplets(fill); break;
    case 13: case 14: case 15: case 16: absencePeriods(fill, *run); break;
    // Every type above 16, up to kStatTypeCount, is an even-number count.
    default: evenCounts(fill); break;
    }
}

// Which cells hold numbers depends on the type. Types 1 and 7 to 10 use the first cell only, types
// 2 to 5 use every cell but the last (the count), and types 11 and 12 use every cell. Other types
// give none, because last stays −1. For type 3, the row "05","12","30","04" gives 5, 12, 30.
std::vector<int> rowNumbers(int typeCode, const QStringList& cells) {
    int first = 0, last = -1;  // the cells read, 0-based, inclusive
    if (typeCode == 1 || (typeCode >= 7 && typeCode <= 10)) last = 0;
    else if (typeCode >= 2 && typeCode <= 5) last = static_cast<int>(cells.size()) - 2;
    else if (typeCode == 11 || typeCode == 12) last = static_cast<int>(cells.size()) - 1;
    std::vector<int> numbers;
    for (int c = first; c <= last && c < cells.size(); ++c) {
        const double v = numtext::roundHalfEven(numtext::leadingNumber(cells[c].toStdString()));
        // Each cell's leading number is rounded half to even and kept only if it lies between 1
        // and 49.
        if (v >= 1 && v <= 49) numbers.push_back(static_cast<int>(v));
    }
    return numbers;
}

}  // namespace qv::ui
