// The host layer: variants, the property bag, the registry file, the libraries'
// entry points and the creation of a control from its identifier.
#include "graph/graphIds.h"
#include "numbergrid/GridIds.h"
#include "support/TempFolder.h"
#include "tests/controls/ControlFixture.h"
#include "controlhost/Server.h"

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace qv::test {
namespace {

using host::DispStatus;
using host::Variant;
using host::VarType;

// One row of the table below. On a status mismatch, the row's target type and expected value are
// streamed into the failure text so the failing row can be found.
struct Conversion {
    Variant from;
    VarType to;
    DispStatus status;
    double expected;  // numeric value of the result when Ok
};

// The rows pin down these rules. Halves round to even (2.5 → 2, 3.5 → 4, -2.5 → -2). Integer takes
// -32768 but not 32768. NaN overflows. Blanks around a number are accepted, but trailing letters
// are a mismatch. True and any nonzero value become -1. Empty converts to 0, while null is
// refused. A Color reads long -1 as 4294967295, and 4294967296 overflows.
TEST(Variant, ConvertsAfterTheAutomationRules) {
    const std::vector<Conversion> table = {
        {Variant::dbl(2.5), VarType::Integer, DispStatus::Ok, 2},  // halves to even
        {Variant::dbl(3.5), VarType::Integer, DispStatus::Ok, 4},
        {Variant::dbl(-2.5), VarType::Long, DispStatus::Ok, -2},
        {Variant::lng(32768), VarType::Integer, DispStatus::Overflow, 0},
        {Variant::lng(-32768), VarType::Integer, DispStatus::Ok, -32768},
        {Variant::dbl(NAN), VarType::Integer, DispStatus::Overflow, 0},
        {Variant::dbl(1e39), VarType::Single, DispStatus::Overflow, 0},
        {Variant::string(" 12.5 "), VarType::Double, DispStatus::Ok, 12.5},
        {Variant::string("12abc"), VarType::Double, DispStatus::TypeMismatch, 0},
        {Variant::string("True"), VarType::Boolean, DispStatus::Ok, -1},
        {Variant::integer(7), VarType::Boolean, DispStatus::Ok, -1},
        {Variant(), VarType::Integer, DispStatus::Ok, 0},
        {Variant::null(), VarType::Integer, DispStatus::TypeMismatch, 0},
        {Variant::lng(-1), VarType::Color, DispStatus::Ok, 4294967295.0},
        {Variant::dbl(4294967296.0), VarType::Color, DispStatus::Overflow, 0},
        {Variant::array({Variant::integer(1)}), VarType::Double, DispStatus::TypeMismatch, 0},
    };
    // ASSERT stops at the first row whose status differs, so later rows go unchecked until it is
    // fixed. The output variant is examined only for Ok rows.
    for (const auto& c : table) {
        Variant out;
        ASSERT_EQ(c.from.convertTo(c.to, out), c.status) << static_cast<int>(c.to) << " " << c.expected;
        if (c.status == DispStatus::Ok) {
            EXPECT_EQ(out.type(), c.to);
            // asNumber gives a double, so a Boolean True is compared as -1.
            EXPECT_EQ(out.asNumber(), c.expected);
        }
    }
}

// With lower bound 1 the two elements sit at indexes 1 and 2, so upperBound is lower bound plus
// count minus one. Any index outside 1..2 yields an empty variant rather than failing.
TEST(Variant, ArraysKeepTheirBoundsAndAnswerEmptyOutside) {
    const Variant a = Variant::array({Variant::integer(4), Variant::integer(5)}, 1);
    EXPECT_EQ(a.upperBound(), 2);
    EXPECT_EQ(a.at(2), Variant::integer(5));
    EXPECT_TRUE(a.at(0).isEmpty());
    EXPECT_TRUE(a.at(3).isEmpty());
}

// A write whose value equals the default stores nothing, and it also drops an earlier stored
// value. Long 0 against Integer default 0 counts as equal, which removes the 7 written under
// another casing. A read of an absent name returns the default it was given.
TEST(PropertyBag, ComparesNamesWithoutCaseAndStoresNoDefault) {
    host::PropertyBag bag;
    bag.write("MaxSelected", Variant::integer(0), Variant::integer(0));
    EXPECT_EQ(bag.size(), 0u);
    bag.write("MaxSelected", Variant::integer(7), Variant::integer(0));
    EXPECT_EQ(bag.read("MAXSELECTED", Variant::integer(0)), Variant::integer(7));
    bag.write("maxselected", Variant::lng(0), Variant::integer(0));  // equal once converted
    EXPECT_FALSE(bag.contains("MaxSelected"));
    EXPECT_EQ(bag.read("Other", Variant::dbl(1.5)), Variant::dbl(1.5));
}

// Entries are keyed by identifier without regard to case. The third add, "dresmulet.grid",
// replaces the first, so its clsid and library win. The first add succeeds even with a tab inside
// the help text.
TEST(Registry, AddsReplacesFindsWithoutCaseAndRemoves) {
    TempFolder folder;
    host::Registry registry(folder.file("controls.reg"));
    EXPECT_FALSE(registry.find("Dresmulet.Grid"));
    ASSERT_TRUE(registry.add({"Dresmulet.Grid", "{1}", "/a/Dresmulet.so", "Dresmulet", "1.0", "Grid", "_Grid",
                              "__Grid", "Grille\tde loto"}));
    ASSERT_TRUE(registry.add({"Plavorin.graph", "{2}", "/a/Plavorin.so", "Plavorin", "1.0", "graph", "_graph",
                              "__graph", ""}));
    ASSERT_TRUE(registry.add({"dresmulet.grid", "{3}", "/b/Dresmulet.so", "Dresmulet", "1.0", "Grid", "_Grid",
                              "__Grid", "x"}));
    // Two, not three, because the lowercase add replaced the existing entry.
    ASSERT_EQ(registry.entries().size(), 2u);
    auto grid = registry.find("DRESMULET.GRID");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->clsid, "{3}");
    EXPECT_EQ(grid->library, "/b/Dresmulet.so");
    ASSERT_TRUE(registry.remove("Dresmulet.Grid"));
    EXPECT_FALSE(registry.find("Dresmulet.Grid"));
    EXPECT_TRUE(registry.find("Plavorin.graph"));
}

// Where a library is written in the file and where it is looked for: inside the
// registry's folder by a path relative to it, so the folder can move; elsewhere by its
// full path; an absolute path that is gone is looked for beside the registry file.
TEST(Registry, LibrariesInsideItsFolderAreRegisteredRelativeToIt) {
    TempFolder folder;
    // canonical resolves any link in the temporary path, so the comparisons with registry.folder()
    // and with the returned library paths hold.
    const std::string here = std::filesystem::canonical(folder.path()).string();
    std::filesystem::create_directory(here + "/sub");
    // This empty file lets the fourth case's vanished absolute path resolve to the file of that
    // name beside the registry.
    folder.write("Beside.so", "");
    struct Case {
        std::string registered;  // the library path given to add()
        std::string stored;      // as the file holds it
        std::string found;       // as entries() gives it back
    };
    // Traced cases: here/Dresmulet.so is stored as "Dresmulet.so". here/sub/Plavorin.so is stored
    // as "sub/Plavorin.so". /elsewhere/Other.so is kept absolute both ways. /gone/.../Beside.so is
    // stored as given but read back as here/Beside.so.
    const Case cases[] = {
        {here + "/Dresmulet.so", "Dresmulet.so", here + "/Dresmulet.so"},
        {here + "/sub/Plavorin.so", "sub/Plavorin.so", here + "/sub/Plavorin.so"},
        {"/elsewhere/Other.so", "/elsewhere/Other.so", "/elsewhere/Other.so"},
        {"/gone/build/bin/Beside.so", "/gone/build/bin/Beside.so", here + "/Beside.so"},
    };
    host::Registry registry(folder.file("controls.reg"));
    EXPECT_EQ(registry.folder(), here);
    // Every case uses the same identifier "X.Y", so each add replaces the previous entry and
    // entries() stays at one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered);
        ASSERT_TRUE(registry.add({"X.Y", "{1}", c.registered, "X", "1.0", "Y", "_Y", "__Y", ""}));
        // The stored path is looked for between tabs, so it must appear as a whole field of the
        // file.
        EXPECT_NE(folder.read("controls.reg").find("\t" + c.stored + "\t"), std::string::npos);
        ASSERT_EQ(registry.entries().size(), 1u);
        EXPECT_EQ(registry.find("X.Y")->library, c.found);
    }
}

// Two libraries registering at once (the build links them in parallel) both end in the file.
TEST(Registry, ConcurrentRegistrationsAllEndInTheFile) {
    // Each thread opens its own Registry on the one file and adds 20 distinct identifiers
    // (A.c0–A.c19, B.c0–B.c19). Only if no add rewrites the file from a stale read does a fresh
    // Registry afterwards count 40.
    TempFolder folder;
    const std::string file = folder.file("controls.reg");
    auto registerMany = [&](char prefix) {
        host::Registry registry(file);
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(registry.add({std::string(1, prefix) + ".c" + std::to_string(i), "{x}", "/lib.so", "T", "1.0",
                                      "C", "_C", "__C", ""}));
    };
    std::thread a(registerMany, 'A'), b(registerMany, 'B');
    a.join();
    b.join();
    EXPECT_EQ(host::Registry(file).entries().size(), 40u);
}

// The registry file the build wrote beside the program names both libraries.
TEST(Registry, TheBuildRegisteredBothLibraries) {
    // This test depends on the build having written the default registry file. The accented help
    // texts must come back exactly as registered.
    host::Registry registry(host::defaultRegistryFile());
    auto grid = registry.find("Dresmulet.Grid");
    auto graph = registry.find("Plavorin.graph");
    ASSERT_TRUE(grid && graph);
    EXPECT_EQ(grid->typeLib, "Dresmulet");
    EXPECT_EQ(grid->typeLibVersion, "1.0");
    EXPECT_EQ(grid->className, "Grid");
    EXPECT_EQ(grid->interfaceName, "_Grid");
    EXPECT_EQ(grid->eventInterface, "__Grid");
    EXPECT_EQ(grid->help, "Grille de loto français 6/49");
    EXPECT_EQ(graph->className, "graph");
    EXPECT_EQ(graph->interfaceName, "_graph");
    EXPECT_EQ(graph->eventInterface, "__graph");
    EXPECT_EQ(graph->help, "Contrôle permettant l'affichage de graphiques de données numériques");
}

// Each library's entry points, called on a registry file of the test's own.
class EntryPoints : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is looked up in the build's registry. RTLD_NOW makes an unresolved symbol fail
    // here rather than at first call, and dlerror explains a failed open. An ASSERT failure here
    // skips the test body.
    void SetUp() override {
        auto entry = host::Registry(host::defaultRegistryFile()).find(GetParam());
        ASSERT_TRUE(entry);
        entry_ = *entry;
        library_ = dlopen(entry_.library.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    // EXPECT is used instead of ASSERT because ASSERT cannot appear in a function that returns a
    // value. A missing symbol is recorded as a failure and returned as nullptr.
    template <typename Fn>
    Fn entryPoint(const char* name) {
        auto fn = reinterpret_cast<Fn>(dlsym(library_, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    host::RegistryEntry entry_;
    void* library_ = nullptr;
};

// Registration into the test's own file must reproduce the clsid and library path found in the
// build's registry. Unregistering must remove the entry again. The argument-less entry points are
// only looked up, never called.
TEST_P(EntryPoints, RegisterAndUnregisterTheirClass) {
    TempFolder folder;
    const std::string file = folder.file("controls.reg");
    ASSERT_EQ(entryPoint<int (*)(const char*)>("DllRegisterServerTo")(file.c_str()), host::kOk);
    auto registered = host::Registry(file).find(GetParam());
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->clsid, entry_.clsid);
    EXPECT_EQ(registered->library, entry_.library);
    ASSERT_EQ(entryPoint<int (*)(const char*)>("DllUnregisterServerFrom")(file.c_str()), host::kOk);
    EXPECT_FALSE(host::Registry(file).find(GetParam()));
    EXPECT_NE(entryPoint<int (*)()>("DllRegisterServer"), nullptr);
    EXPECT_NE(entryPoint<int (*)()>("DllUnregisterServer"), nullptr);
}

// An identifier other than the library's own class gives kClassNotAvailable and leaves the factory
// pointer null.
TEST_P(EntryPoints, GiveTheirFactoryOnlyForTheirClassAndCountLiveControls) {
    auto getClassObject = entryPoint<int (*)(const char*, host::ClassFactory**)>("DllGetClassObject");
    auto canUnloadNow = entryPoint<int (*)()>("DllCanUnloadNow");
    host::ClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory), host::kClassNotAvailable);
    EXPECT_EQ(factory, nullptr);
    ASSERT_EQ(getClassObject(entry_.clsid.c_str(), &factory), host::kOk);
    ASSERT_NE(factory, nullptr);
    // The library may unload only when no control is alive and no lock is held. A live
    // HostedControl, or lockServer(true) until the matching lockServer(false), each make
    // DllCanUnloadNow answer kFalse.
    EXPECT_EQ(canUnloadNow(), host::kOk);
    {
        HostedControl control(GetParam());
        EXPECT_EQ(canUnloadNow(), host::kFalse);
    }
    EXPECT_EQ(canUnloadNow(), host::kOk);
    factory->lockServer(true);
    EXPECT_EQ(canUnloadNow(), host::kFalse);
    factory->lockServer(false);
    EXPECT_EQ(canUnloadNow(), host::kOk);
}

// Each EntryPoints test runs twice, once per identifier.
INSTANTIATE_TEST_SUITE_P(Libraries, EntryPoints, ::testing::Values("Dresmulet.Grid", "Plavorin.graph"));

// An identifier absent from the default registry throws HostError. So does a registered entry
// whose library file does not exist; the four-argument create reads the registry at the given
// path.
TEST(ControlHandle, RefusesAnUnregisteredIdentifierOrAMissingLibrary) {
    EXPECT_THROW(host::ControlHandle::create("Nothing.Here", nullptr), host::HostError);
    TempFolder folder;
    host::Registry registry(folder.file("controls.reg"));
    registry.add({"Dresmulet.Grid", "{1}", folder.file("missing.so"), "Dresmulet", "1.0", "Grid", "_Grid", "__Grid", ""});
    EXPECT_THROW(host::ControlHandle::create("Dresmulet.Grid", nullptr, nullptr, registry.path()), host::HostError);
}

// A control that cannot be created says, in French only, how to register its library again.
TEST(ControlHandle, ACreationFailureSaysHowToRegisterAgain) {
    // The registered Plavorin.so is a text file that exists but cannot be loaded. Dresmulet.Grid
    // is not registered here at all. The expected command names a library in the registry's folder
    // after the identifier's first part, e.g. Dresmulet.Grid → here/Dresmulet.so.
    TempFolder folder;
    const std::string here = std::filesystem::canonical(folder.path()).string();
    host::Registry registry(folder.file("controls.reg"));
    folder.write("Plavorin.so", "not a library");
    registry.add({"Plavorin.graph", "{2}", here + "/Plavorin.so", "Plavorin", "1.0", "graph", "_graph", "__graph", ""});
    struct Case {
        const char* progId;
        const char* why;
        std::string library;
    };
    const Case cases[] = {{"Dresmulet.Grid", "n'est pas enregistré", here + "/Dresmulet.so"},
                          {"Plavorin.graph", "illisible", here + "/Plavorin.so"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        try {
            host::ControlHandle::create(c.progId, nullptr, nullptr, registry.path());
            ADD_FAILURE() << "created";
        } catch (const host::HostError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
            // The suggested command runs qvregsvr from the registry's folder on the library path.
            EXPECT_NE(text.find(here + "/qvregsvr " + c.library), std::string::npos) << text;
            // The loader's own English wording must stay out of the French message.
            EXPECT_EQ(text.find("invalid ELF"), std::string::npos) << text;
            EXPECT_EQ(text.find("file too short"), std::string::npos) << text;
        }
    }
}

// An unknown dispid, or a known method called as a property put, both give MemberNotFound. List
// called with no argument gives BadParamCount.
TEST(ControlHandle, ReportsUnknownMembersWrongFormsAndBadArguments) {
    HostedControl grid(dresmulet::kGridProgId);
    host::Variant result;
    EXPECT_EQ(grid.handle->invoke(0x12345, host::Invoke::Method, {}, &result), DispStatus::MemberNotFound);
    EXPECT_EQ(grid.handle->invoke(dresmulet::dispid::Clear, host::Invoke::PropertyPut, {}, nullptr),
              DispStatus::MemberNotFound);
    EXPECT_EQ(grid.handle->invoke(dresmulet::dispid::List, host::Invoke::Method, {}, &result),
              DispStatus::BadParamCount);
    // 70000 is outside the Integer range that the conversion table sets at -32768..32767, so the
    // argument conversion overflows. {&big, 1} passes a pointer and a count.
    const Variant big = Variant::lng(70000);
    EXPECT_EQ(grid.handle->invoke(dresmulet::dispid::SelectNumber, host::Invoke::Method, {&big, 1}, nullptr),
              DispStatus::Overflow);
    // put turns the failed conversion of a non-numeric string into a thrown HostError rather than
    // a returned status.
    EXPECT_THROW(grid.put(dresmulet::dispid::MaxSelected, Variant::string("sept")), host::HostError);
    host::DispId id = 0;
    // idOfName matches the member name without regard to case.
    ASSERT_TRUE(host::idOfName(grid.handle->members(), "selcomp", id));
    EXPECT_EQ(id, dresmulet::dispid::SelComp);
}

}  // namespace
}  // namespace qv::test
