#pragma once
// The number grid control: the 49 numbers laid out as a small play slip of five
// columns of ten cells; the user selects numbers by clicking them. It keeps the
// selected numbers in selection order, refuses a selection beyond MaxSelected,
// marks each selected number with a cross (a circle for a complementary number)
// and raises Click after every change. With its own Enabled off it ignores clicks.
#include "controlhost/Server.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace qv::picture {
class PictureSurface;
}

namespace dresmulet {

class Grid final : public QWidget, public qv::host::Control, private qv::host::ServerObject {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent);

    QWidget* widget() override { return this; }
    void setSite(qv::host::ControlSite* site) override { site_ = site; }
    const std::vector<qv::host::MemberInfo>& members() const override;
    qv::host::DispStatus invoke(qv::host::DispId id, qv::host::Invoke kind, std::span<const qv::host::Variant> args,
                                qv::host::Variant* result) override;
    void initNew() override;
    void load(const qv::host::PropertyBag& bag) override;
    void save(qv::host::PropertyBag& bag) const override;
    std::vector<qv::host::DrawnItem> drawnItems() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Frame {
        double left, top, width, height;  // twips
        // The frame in the widget's pixels; its outline is drawn inside its edges.
        QRectF pixels() const;
    };
    void layout();
    void printLabel(int n);
    void click(int n);
    void mark(int n);
    void unmark(int n);
    void selectNumber(int n);
    void selComp(int n);
    void clear();
    std::int16_t list(int i) const;
    void setMaxSelected(std::int16_t value);
    void setGridEnabled(bool value);
    void raiseClick();

    std::array<qv::picture::PictureSurface*, 50> PIC_Nbr_{};
    std::array<Frame, 50> SHP_Nbr_{};
    std::array<bool, 50> sel_{};
    std::array<std::int16_t, 50> list_{};
    std::int16_t count_ = 0;
    std::int16_t maxSelected_ = 0;
    bool enabled_ = true;
    bool circleFlag_ = false;
    double w_ = 0, h_ = 0, fw_ = 0, fh_ = 0;   // cell and frame sizes, twips
    double laidWidth_ = -1, laidHeight_ = -1;  // the size of the last layout, twips
    qv::host::ControlSite* site_ = nullptr;
};

}  // namespace dresmulet
