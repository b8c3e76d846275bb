// Every picture surface drawn at the device pixels of the screen it is on, whether its
// window opened there or moved there from a screen of ratio 1: on a screen of ratio
// 1.25 or 2 a grab of it holds detail finer than one of the widget's pixels, not a
// picture of the widget's pixels enlarged. The screens of those ratios are those of
// support/ratioScreens.json (the CTest test pictureRatios); elsewhere the cases skip.
#include "controls/ControlFixture.h"
#include "core/appState.h"
#include "games/game.h"
#include "graph/graphIds.h"
#include "numbergrid/GridIds.h"
#include "picture/PictureSurface.h"
#include "support/FakeServices.h"
#include "support/Identity.h"
#include "support/TempFolder.h"
#include "ui/kit/ValueLabel.h"
#include "ui/printing/PreviewCanvas.h"
#include "ui/windows/frmAbout.h"
#include "ui/windows/frmPrintGridPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

namespace qv::ui {
namespace {

using host::Variant;

// A window showing one picture surface, and the control it belongs to, if any.
struct Scene {
    std::unique_ptr<test::HostedControl> control;
    std::unique_ptr<QWidget> window;
    QWidget* surface = nullptr;
};

// A control created by its identifier, in a window of its own.
void hostControl(Scene& scene, const std::string& progId, const QRect& place) {
    scene.control = std::make_unique<test::HostedControl>(progId);
    scene.window = std::make_unique<QWidget>();
    scene.control->handle->widget()->setParent(scene.window.get());
    scene.control->handle->setGeometry(place);
}

void numberGrid(Scene& scene) {
    namespace id = dresmulet::dispid;
    hostControl(scene, dresmulet::kGridProgId, QRect(0, 0, 351, 394));
    scene.control->put(id::MaxSelected, Variant::integer(49));
    scene.control->call(id::SelectNumber, {Variant::integer(12)});
    scene.control->call(id::SelComp, {Variant::integer(25)});
    for (auto* cell : scene.window->findChildren<QWidget*>("PIC_Nbr"))
        if (cell->property("index").toInt() == 25) scene.surface = cell;
}

void graph(Scene& scene) {
    namespace id = plavorin::dispid;
    hostControl(scene, plavorin::kGraphProgId, QRect(0, 0, 401, 301));
    std::vector<Variant> x, y;
    for (int i = 1; i <= 49; ++i) {
        x.push_back(Variant::dbl(i));
        y.push_back(Variant::dbl(100 + 40 * std::sin(i / 3.0)));
    }
    scene.control->call(id::SetData, {Variant::array(std::move(x), 1), Variant::array(std::move(y), 1)});
    scene.surface = scene.window->findChild<QWidget*>("Pic_Graph");
}

frmAbout* aboutBox(Scene& scene) {
    auto* about = new frmAbout;
    scene.window.reset(about);
    return about;
}

void aboutLogo(Scene& scene) { scene.surface = aboutBox(scene)->findChild<QWidget*>("picLogo"); }

void aboutCredits(Scene& scene) { scene.surface = aboutBox(scene)->picInfo(0); }

void valueLabel(Scene& scene) {
    scene.window = std::make_unique<QWidget>();
    QLabel* label = makeValueLabel(scene.window.get(), "lblValue");
    label->setText("13983816");
    label->setGeometry(10, 10, 120, 24);
    scene.surface = label;
}

void slipPreview(Scene& scene) {
    currentGame().clear();
    for (std::int16_t a = 1; a <= 8; ++a)
        currentGame().Add(gameComb::make({a, static_cast<std::int16_t>(a + 7), static_cast<std::int16_t>(a + 14),
                                          static_cast<std::int16_t>(a + 21), static_cast<std::int16_t>(a + 28),
                                          static_cast<std::int16_t>(a + 35)},
                                         0));
    auto* preview = new frmPrintGridPreview;
    scene.window.reset(preview);
    scene.surface = &preview->picGrid();
}

struct SurfaceCase {
    const char* name;
    std::function<void(Scene&)> open;
};

const SurfaceCase kSurfaces[] = {
    {"NumberGridCell", numberGrid}, {"Graph", graph},           {"AboutLogo", aboutLogo},
    {"AboutCredits", aboutCredits}, {"ValueLabel", valueLabel}, {"SlipPreview", slipPreview},
};

struct RatioCase {
    const SurfaceCase* surface;
    double ratio;
    bool moved;  // opened on the screen of ratio 1, then moved to the screen of `ratio`
};

void PrintTo(const RatioCase& c, std::ostream* os) {
    *os << c.surface->name << " at " << c.ratio << (c.moved ? ", moved there" : "");
}

std::vector<RatioCase> ratioCases() {
    std::vector<RatioCase> cases;
    for (const SurfaceCase& surface : kSurfaces)
        for (double ratio : {1.25, 2.0})
            for (bool moved : {false, true}) cases.push_back({&surface, ratio, moved});
    return cases;
}

QScreen* screenOfRatio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

void showOn(QWidget& window, QScreen* screen) {
    window.setScreen(screen);
    window.move(screen->availableGeometry().topLeft() + QPoint(20, 20));
    window.show();
}

// The device pixels standing for `logical` pixels at `ratio` repeat every `period` of
// them: 2 at a ratio of 2, 5 at 1.25 (four of the widget's pixels).
int devicePeriod(double ratio) {
    for (int logical = 1;; ++logical)
        if (const double device = logical * ratio; std::abs(device - std::round(device)) < 1e-9)
            return static_cast<int>(std::round(device));
}

// Whether, in every run of `period` device columns, one column stands beside the same
// column everywhere in the picture: so does a picture of the widget's pixels enlarged,
// each pixel as wide as a whole number of device pixels.
bool repeatsAColumnInEvery(const QImage& image, int period) {
    for (int first = 0; first < period; ++first) {
        bool differs = false;
        for (int x = first; x + 1 < image.width() && !differs; x += period)
            for (int y = 0; y < image.height() && !differs; ++y) differs = image.pixel(x, y) != image.pixel(x + 1, y);
        if (!differs) return true;
    }
    return false;
}

class PictureRatioTest : public ::testing::TestWithParam<RatioCase> {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
    }
    void TearDown() override { currentGame().clear(); }
    test::TempFolder folder;
    test::FakeServices fakes;
};

// The surface of `scene`, opened on `first` and then on `last`, as it shows there.
QImage grabOn(Scene& scene, const SurfaceCase& surface, QScreen* first, QScreen* last) {
    surface.open(scene);
    EXPECT_NE(scene.surface, nullptr);
    if (!scene.surface) return {};
    showOn(*scene.window, first);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(scene.window.get()));
    if (last != first) {
        scene.window->windowHandle()->setScreen(last);
        scene.window->move(last->availableGeometry().topLeft() + QPoint(20, 20));
        QApplication::processEvents();
    }
    EXPECT_EQ(scene.surface->devicePixelRatioF(), last->devicePixelRatio());
    return scene.surface->grab().toImage();
}

TEST_P(PictureRatioTest, AGrabHoldsDetailFinerThanTheWidgetsPixels) {
    const RatioCase& c = GetParam();
    QScreen* target = screenOfRatio(c.ratio);
    QScreen* plain = screenOfRatio(1);
    if (!target || !plain) GTEST_SKIP() << "no screens of ratio 1 and " << c.ratio;
    Scene scene;
    const QImage grab = grabOn(scene, *c.surface, c.moved ? plain : target, target);
    ASSERT_FALSE(grab.isNull());
    EXPECT_EQ(grab.size(), scene.surface->size() * c.ratio);
    const int period = devicePeriod(c.ratio);
    EXPECT_FALSE(repeatsAColumnInEvery(grab, period)) << "columns";
    EXPECT_FALSE(repeatsAColumnInEvery(grab.transformed(QTransform().rotate(90)), period)) << "rows";
    if (c.moved) {
        // Drawn again on arrival: the same picture as that of a window opened there.
        Scene there;
        EXPECT_EQ(grab, grabOn(there, *c.surface, target, target));
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureRatioTest, ::testing::ValuesIn(ratioCases()),
                         [](const auto& info) {
                             const RatioCase& c = info.param;
                             return std::string(c.surface->name) + (c.ratio == 2 ? "_2" : "_1_25") +
                                    (c.moved ? "_Moved" : "");
                         });

}  // namespace
}  // namespace qv::ui
