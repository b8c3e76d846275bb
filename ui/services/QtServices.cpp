#include "ui/services/QtServices.h"

#include "core/printing/modPrinter.h"
#include "ui/kit/BoxText.h"
#include "ui/kit/TitleWidth.h"
#include "ui/kit/TypedText.h"
#include "ui/printing/QtPrinterCanvas.h"
#include "ui/printing/printServer.h"
#include "ui/windows/frmPrint.h"
#include "ui/windows/frmNbrSelector.h"
#include "ui/windows/frmPrintGridPreview.h"
#include "ui/windows/frmProgress.h"
#include "ui/windows/frmSaveWait.h"
#include "ui/windows/frmSelDate.h"
#include "ui/windows/frmSplash.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace qv::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QWidget* activeParent() { return QApplication::activeWindow(); }

// A box's text: French spacing, paths whole where the box can grow to hold them, copied
// as written.
void setBoxText(QMessageBox& box, const std::string& text) {
    box.setText(kit::boxText(text, box.font(), kit::boxLineWidth(&box)));
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) kit::copiesAsWritten(label);
}

// A box at least as wide as its title: a row of that width under its text and buttons
// (the box takes the width its contents need, and no more).
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(kit::titleBarWidth(&box) - margins.left() - margins.right(), 0, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The file list's columns (name, size, type, date) show their heading and their
// contents whole: size, type and date take their contents' width, the name the rest
// of a dialog wide enough for all four.
void showColumnsWhole(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(std::max(dialog.width(), 780), std::max(dialog.height(), 460));
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view) return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

std::string runFileDialog(QFileDialog::AcceptMode mode, const std::string& filter, const std::string& title,
                          const std::string& initialFolder) {
    QFileDialog dialog(activeParent(), q(title), q(initialFolder), qtFilter(filter));
    dialog.setObjectName("comDiag");
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

QString qtFilter(const std::string& filter) {
    const QStringList parts = q(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(';', ' ');
        if (!description.contains('(')) description += " (" + pattern + ")";
        filters << description.replace(QRegularExpression("\\(.*\\)"), "(" + pattern + ")");
    }
    return filters.join(";;");
}

MsgResult QtMessages::messageBox(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) {
    const SplashSetAside splashAside;
    QMessageBox box(qtIcon(icon), q(title), QString(), QMessageBox::NoButton, activeParent());
    box.setObjectName("msgBox");
    // Paths, names and the user's own words shown as written, never read as markup; a
    // plain text keeps its line breaks (CR LF as LF) and its runs of spaces.
    box.setTextFormat(Qt::PlainText);
    // Laid out as French is set: no line starts with ":" or "?", no path is broken
    // after its leading "/" nor a host name at a hyphen.
    setBoxText(box, text);
    switch (buttons) {
    case MsgButtons::OkCancel:
        box.addButton("OK", QMessageBox::AcceptRole);
        box.setEscapeButton(box.addButton("Annuler", QMessageBox::RejectRole));
        break;
    case MsgButtons::YesNoCancel:
        box.addButton("Oui", QMessageBox::YesRole);
        box.addButton("Non", QMessageBox::NoRole);
        box.setEscapeButton(box.addButton("Annuler", QMessageBox::RejectRole));
        break;
    case MsgButtons::YesNo:
        box.addButton("Oui", QMessageBox::YesRole);
        box.setEscapeButton(box.addButton("Non", QMessageBox::NoRole));
        break;
    default: box.setEscapeButton(box.addButton("OK", QMessageBox::AcceptRole)); break;
    }
    keepTitleWhole(box);
    box.exec();
    auto* clicked = box.clickedButton();
    switch (box.buttonRole(clicked)) {
    case QMessageBox::YesRole: return MsgResult::Yes;
    case QMessageBox::NoRole: return MsgResult::No;
    case QMessageBox::RejectRole: return MsgResult::Cancel;
    default: return MsgResult::Ok;
    }
}

std::optional<std::string> QtMessages::inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    const SplashSetAside splashAside;
    QInputDialog dialog(activeParent());
    dialog.setObjectName("inputBox");
    dialog.setWindowTitle(q(title));
    dialog.setLabelText(kit::boxText(prompt, dialog.font(), kit::boxLineWidth(&dialog)));
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        kit::copiesAsWritten(label);
    }
    dialog.setTextValue(q(defaultText));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Annuler");
    // Wide enough for its title whole in the title bar: the text box takes that width
    // (the dialog's layout sets its size from its contents).
    const int titleWidth = kit::titleBarWidth(&dialog);
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(std::max(edit->minimumWidth(), titleWidth - margins.left() - margins.right()));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return kit::typedText(dialog.textValue());
}

void QtEvents::processEvents() { QApplication::processEvents(); }

std::string QtFileDialogs::openFile(const std::string& filter, const std::string& title,
                                    const std::string& initialFolder) {
    return runFileDialog(QFileDialog::AcceptOpen, filter, title, initialFolder);
}

std::string QtFileDialogs::saveFile(const std::string& filter, const std::string& title,
                                    const std::string& initialFolder) {
    return runFileDialog(QFileDialog::AcceptSave, filter, title, initialFolder);
}

std::unique_ptr<ProgressDialog> QtProgress::open() { return std::make_unique<frmProgress>(); }

std::optional<DrawDate> QtDates::selectDate(const DrawDate& initial) {
    frmSelDate dialog(initial, activeParent());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

// The help file opens in the desktop's default application for its type; the window
// type after ">" and the topic have no meaning there. The desktop's opener starts even
// when nothing can show the type, so the default application is asked for first.
bool QtHelp::showHelp(const std::string& target, HelpCommand, std::int32_t) {
    const QString file = q(target).section('>', 0, 0);
    if (!QFileInfo(file).isFile()) return false;
    QProcess query;
    query.start("xdg-mime", {"query", "default", QMimeDatabase().mimeTypeForFile(file).name()});
    if (!query.waitForFinished(5000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::optional<PrintServerTrouble> QtPrinters::printServerTrouble() { return printServer::trouble(); }

std::vector<std::string> QtPrinters::installedPrinters() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
}

// A print system may have printers and no default one: the first printer stands in for it.
std::string QtPrinters::defaultPrinter() {
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) name = QPrinterInfo::availablePrinterNames().value(0);
    return name.toStdString();
}

std::unique_ptr<Canvas> QtPrinters::openPrinter(const std::string& deviceName) {
    return QtPrinterCanvas::forPrinter(deviceName);
}

std::optional<PrinterChoice> QtPrinters::selectPrinter(const PrinterSettingsView& current) {
    frmPrint dialog(current, activeParent());
    dialog.exec();
    if (dialog.tag() != "1") return std::nullopt;
    return dialog.choice();
}

std::optional<std::vector<std::int16_t>> QtNumbers::selectNumbers(const NumberRequest& request) {
    return runNumberSelector(request);
}

std::optional<SlipChoice> QtSlipPreview::previewSlips() {
    frmPrintGridPreview dialog(activeParent());
    dialog.exec();
    if (dialog.tag() != "1") return std::nullopt;
    return dialog.choice();
}

void QtEvents::processEventsExcludingInput() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QtSplash::~QtSplash() { close(); }

void QtSplash::show(const SplashTexts& texts) {
    close();
    window_ = new frmSplash(texts);
    window_->show();
}

void QtSplash::close() {
    delete window_;
    window_ = nullptr;
}

std::unique_ptr<SaveWaitDisplay> QtSaveWaits::begin() { return std::make_unique<QtSaveWaitDisplay>(); }

QtServices::QtServices() { installedServices() = services(); }

QtServices::~QtServices() { modPrinter::releasePrinter(); }

Services QtServices::services() {
    Services s = installedServices();
    s.messages = &messages;
    s.events = &events;
    s.fileDialogs = &fileDialogs;
    s.progress = &progress;
    s.printers = &printers;
    s.numbers = &numbers;
    s.slipPreview = &slipPreview;
    s.splash = &splash;
    s.dates = &dates;
    s.help = &help;
    s.saveWaits = &saveWaits;
    return s;
}

}  // namespace qv::ui
