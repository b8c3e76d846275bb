#pragma once
// The about box: the program's identity as credits that rise endlessly through a
// frame. Two identical pictures of the credits follow each other without a gap,
// moved by a 40 ms timer that stops when the box closes.
#include <QDialog>
#include <QString>

#include <array>

class QFrame;
class QPushButton;
class QTimer;

namespace qv::picture {
class PictureSurface;
}

namespace qv::ui {

class frmAbout final : public QDialog {
    Q_OBJECT
public:
    // One printed line of the credits: a heading line (red, bold italic) or a line
    // of the disclaimer (blue, plain).
    struct CreditLine {
        QString text;
        bool heading;
    };

    explicit frmAbout(QWidget* parent = nullptr);

    // The disclaimer cut into lines: each line runs to the first blank standing past
    // column 40 (so it may be longer), a word is never cut, and an empty text gives
    // one empty line.
    static QStringList wrapDisclaimer(const QString& disclaimer);
    // Every line of the credits, from the program's identity.
    static std::vector<CreditLine> creditLines();

    // One tick: the leading picture rises 30 twips; once it has left the frame the
    // other one leads; the follower stands right below the leader.
    void Timer_Timer();

    picture::PictureSurface* picInfo(int index) const { return picInfo_[static_cast<std::size_t>(index)]; }
    int current() const { return current_; }

    void done(int result) override;

private:
    void drawCredits(picture::PictureSurface* picture, const std::vector<CreditLine>& lines);
    void drawLogo();
    void moveTo(int index, int topTwips);
    int follower() const { return 1 - current_; }

    picture::PictureSurface* picLogo_ = nullptr;
    QFrame* frameInfo_ = nullptr;
    std::array<picture::PictureSurface*, 2> picInfo_{};
    std::array<int, 2> topTwips_{};
    int heightTwips_ = 0;
    QTimer* Timer_ = nullptr;
    QPushButton* CMD_OK_ = nullptr;
    int current_ = 0;  // the leading picture; the other one follows it
};

}  // namespace qv::ui
