/*
 * Pins down how the global singleton base and the one in Game find, create, cache and announce
 * their instances. A first Instance() call may end at an active component in the current scene, an
 * object already named like the type, a registered template or a new object, and later calls
 * return the cached result. The current scene, the template library and the subscriber lists of a
 * type are shared state, so the fixture sets a new scene for its tests, and templates and
 * subscriptions are removed by the test that added them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/GameSingleton.h"
#include "core/Singleton.h"
#include "core/UpgradeSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Vec3;

namespace {

class TideTable : public Singleton<TideTable> {};

namespace Harbor {
// The named namespace gives this type a full name that differs from its short one, which shows
// which of the two a log line or object name uses.
class Lighthouse : public Singleton<Lighthouse> {};
}  // namespace Harbor

namespace Game {
// The leading colons are needed: within this anonymous namespace, plain Game would mean the inner
// Game, which has no Singleton of its own.
class Dock : public ::Game::Singleton<Dock> {};
}  // namespace Game

class BaitShop : public Singleton<BaitShop> {
public:
    static constexpr PrefabAttribute prefab{"BaitShopWindow"};
    // Set by the test's template alone, so it tells an instance built from the template from one
    // put on an empty object.
    bool builtByTemplate = false;
};

class Tackle : public Singleton<Tackle> {
public:
    static constexpr PrefabAttribute prefab{};
};

// Each carries the other copy's marker, naming a template that must not be used.
class GameMarked : public Singleton<GameMarked> {
public:
    static constexpr ::Game::PrefabAttribute prefab{"WrongCopy"};
};
class GlobalMarked : public ::Game::Singleton<GlobalMarked> {
public:
    static constexpr PrefabAttribute prefab{"WrongCopy"};
};

// Registers a template for one test and removes it again, since the library is global.
class ScopedTemplate {
public:
    ScopedTemplate(std::string name, Engine::TemplateBuilder builder) : name_(std::move(name)) {
        Engine::Templates::Register(name_, std::move(builder));
    }
    ~ScopedTemplate() { Engine::Templates::Unregister(name_); }
    // A copy would unregister the same name when it is destroyed, while the first object still
    // counts on it.
    ScopedTemplate(const ScopedTemplate&) = delete;
    ScopedTemplate& operator=(const ScopedTemplate&) = delete;

private:
    std::string name_;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// A scene of its own per test: every cached instance of the last test died with its scene.
class SingletonTest : public ::testing::Test {
protected:
    // Instance() takes no scene argument, so the scene has to be current before a test body asks
    // for one.
    SingletonTest() { Engine::Scene::SetCurrent(&scene); }

    template <class T>
    T* AddInstance(const std::string& objectName) {
        return scene.CreateObject(objectName)->template AddComponent<T>();
    }

    // The object count is taken afresh at the start, so the helper can run several times in one
    // scene. The first read must add exactly one object, and the second must return the same
    // pointer and add none.
    template <class T>
    void ExpectCreatedOnObjectNamed(std::string_view expectedName) {
        SCOPED_TRACE(std::string(expectedName));
        const size_t before = scene.objectCount();
        T* first = T::Instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(scene.objectCount(), before + 1);
        EXPECT_EQ(first->gameObject().name(), expectedName);
        EXPECT_EQ(T::Instance(), first);
        EXPECT_EQ(scene.objectCount(), before + 1);
    }

    Engine::Scene scene;
    Engine::LogCapture log;
};

// No scene is needed here, as the names come from the types alone. The last case is an exception
// class, so the naming is not tied to singletons.
TEST(SingletonNames, AreDottedWithNamespacesAndAnonymousNamespacesDropped) {
    struct Case {
        std::string_view full, shortName, expectedFull, expectedShort;
    };
    const Case cases[] = {
        {Core::FullTypeName<UpgradeSystem>(), Core::ShortTypeName<UpgradeSystem>(), "UpgradeSystem", "UpgradeSystem"},
        {Core::FullTypeName<TideTable>(), Core::ShortTypeName<TideTable>(), "TideTable", "TideTable"},
        {Core::FullTypeName<Harbor::Lighthouse>(), Core::ShortTypeName<Harbor::Lighthouse>(), "Harbor.Lighthouse",
         "Lighthouse"},
        {Core::FullTypeName<Game::Dock>(), Core::ShortTypeName<Game::Dock>(), "Game.Dock", "Dock"},
        {Core::FullTypeName<Core::TooManySingletonsError>(), Core::ShortTypeName<Core::TooManySingletonsError>(),
         "Core.TooManySingletonsError", "TooManySingletonsError"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.shortName, c.expectedShort);
    }
}

TEST_F(SingletonTest, FirstReadCreatesAnObjectNamedWithTheFullTypeNameAndLaterReadsReuseIt) {
    ExpectCreatedOnObjectNamed<UpgradeSystem>("UpgradeSystem");
    ExpectCreatedOnObjectNamed<Harbor::Lighthouse>("Harbor.Lighthouse");
    ExpectCreatedOnObjectNamed<Game::Dock>("Game.Dock");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The sleeping object is switched off before it gets its component, so it never holds an active
// one. A count of 2 at the end shows that the read found the awake instance rather than making a
// third object.
TEST_F(SingletonTest, FindsTheActiveInstanceInTheSceneWhateverItsObjectIsCalled) {
    GameObject* sleeping = scene.CreateObject("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<TideTable>();
    TideTable* awake = AddInstance<TideTable>("Tides");

    EXPECT_EQ(TideTable::Instance(), awake);
    EXPECT_EQ(scene.objectCount(), 2u);
}

// The sleeping object even bears the name the lookup would accept, and is still passed over.
// Checking that the result is active rules out a second component having been added to that same
// object.
TEST_F(SingletonTest, AnInactiveInstanceIsNotFoundAndANewOneIsMade) {
    GameObject* sleeping = scene.CreateObject("TideTable");
    TideTable* inactive = sleeping->AddComponent<TideTable>();
    sleeping->SetActive(false);

    TideTable* instance = TideTable::Instance();
    EXPECT_NE(instance, inactive);
    EXPECT_TRUE(instance->gameObject().activeInHierarchy());
}

TEST_F(SingletonTest, AnObjectNamedLikeTheTypeWithoutTheComponentGetsIt) {
    for (const char* objectName : {"TideTable", "TideTable(Clone)"}) {
        SCOPED_TRACE(objectName);
        // The instance cached in the first pass dies with this scene, so the second name gets a
        // real lookup too.
        Engine::Scene local;
        Engine::Scene::SetCurrent(&local);
        GameObject* named = local.CreateObject(objectName);

        TideTable* instance = TideTable::Instance();
        EXPECT_EQ(&instance->gameObject(), named);
        // Still one object: the component went onto the existing one, with or without the clone
        // suffix.
        EXPECT_EQ(local.objectCount(), 1u);
    }
}

// The first read finds two and throws, yet leaves the first one found in the cache. The second
// read therefore returns it without counting again, so the log stays at one entry. Both texts use
// the short name, Lighthouse, not Harbor.Lighthouse.
TEST_F(SingletonTest, TwoActiveInstancesLogAndThrowOnceThenTheFirstFoundStaysCached) {
    Harbor::Lighthouse* first = AddInstance<Harbor::Lighthouse>("North");
    AddInstance<Harbor::Lighthouse>("South");

    try {
        Harbor::Lighthouse::Instance();
        // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "expected TooManySingletonsError";
    } catch (const Core::TooManySingletonsError& e) {
        EXPECT_STREQ(e.what(), "Too many (2) prefab singletons of type: Lighthouse");
    }
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, "Singleton: there are 2 of Lighthouse");

    EXPECT_EQ(Harbor::Lighthouse::Instance(), first);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// A component placed in the scene does not count as awake until a read has cached it.
TEST_F(SingletonTest, IsAwakeFollowsTheCacheAndNotTheScene) {
    TideTable* placed = AddInstance<TideTable>("Tides");
    EXPECT_FALSE(TideTable::IsAwake());

    EXPECT_EQ(TideTable::Instance(), placed);
    EXPECT_TRUE(TideTable::IsAwake());
    EXPECT_EQ(scene.objectCount(), 1u);

    placed->CloseWindowAndDestroy();
    // The removal is checked once the frame has ended, when both the cache and the scene must have
    // let go of the object.
    scene.EndFrame();
    EXPECT_FALSE(TideTable::IsAwake());
    EXPECT_EQ(scene.objectCount(), 0u);

    TideTable* replacement = TideTable::Instance();
    EXPECT_EQ(replacement->gameObject().name(), "TideTable");

    // The overload with an argument writes the cache directly. Passing null clears it but leaves
    // the object alone, which is why the same pointer can be put back below.
    TideTable::Instance(nullptr);
    EXPECT_FALSE(TideTable::IsAwake());
    TideTable::Instance(replacement);
    EXPECT_TRUE(TideTable::IsAwake());
}

TEST_F(SingletonTest, AMarkedClassIsBuiltFromItsTemplate) {
    ScopedTemplate shop("BaitShopWindow", [](GameObject& root) {
        root.AddComponent<BaitShop>()->builtByTemplate = true;
        root.transform().SetPosition({0.0f, -3.0f, 0.0f});
    });
    // The unnamed marker looks for the full type name; this template leaves the component out.
    ScopedTemplate tackle("Tackle", [](GameObject& root) { root.transform().SetPosition({2.0f, 0.0f, 0.0f}); });

    // The clone suffix shows that the object came from a template, and the flag that the
    // template's own component was used.
    BaitShop* fromNamed = BaitShop::Instance();
    EXPECT_EQ(fromNamed->gameObject().name(), "BaitShopWindow(Clone)");
    EXPECT_TRUE(fromNamed->builtByTemplate);

    Tackle* fromFullName = Tackle::Instance();
    EXPECT_EQ(fromFullName->gameObject().name(), "Tackle(Clone)");
    // The position set by the template survives, although the component itself had to be added
    // afterwards.
    ExpectNear(fromFullName->transform().position(), {2.0f, 0.0f, 0.0f});

    EXPECT_EQ(scene.objectCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A template can fail by not being registered or by throwing while it builds. Both end the same
// way: one error with the reason in it, and a usable instance on an object named after the type,
// without the clone suffix.
TEST_F(SingletonTest, ATemplateThatCannotBeBuiltIsLoggedAndAnEmptyObjectMadeInstead) {
    struct Case {
        const char* label;
        bool registered;
        std::string expectedReason;
    };
    const Case cases[] = {
        {"missing", false, "no object template is named \"BaitShopWindow\""},
        {"throwing", true, "the shop window art is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Scene local;
        Engine::Scene::SetCurrent(&local);
        Engine::LogCapture captured;
        // Optional, so that the template is registered in the throwing case alone and removed
        // again when the pass ends.
        std::optional<ScopedTemplate> shop;
        if (c.registered)
            shop.emplace("BaitShopWindow",
                         [](GameObject&) { throw std::runtime_error("the shop window art is missing"); });

        BaitShop* instance = BaitShop::Instance();
        EXPECT_EQ(instance->gameObject().name(), "BaitShop");
        EXPECT_FALSE(instance->builtByTemplate);
        // This has to stop the test on failure, since the next line reads the first entry.
        ASSERT_EQ(captured.Count(LogLevel::Error), 1);
        const std::string& message = captured.Entries()[0].message;
        // Just the start is compared in full: the fixed text, the reason and a line break. What
        // follows need only mention BaitShop.Instance somewhere.
        const std::string expectedStart =
            "could not instantiate prefab even though prefab attribute was set: " + c.expectedReason + "\n";
        EXPECT_EQ(message.substr(0, expectedStart.size()), expectedStart);
        EXPECT_NE(message.find("BaitShop.Instance"), std::string::npos) << message;
    }
}

// The template is registered, so a marker wrongly obeyed would run the builder and raise the count
// above 0. The plain object names, without a clone suffix, show the same from the other side.
TEST_F(SingletonTest, EachCopyIgnoresTheOtherCopysMarker) {
    int builds = 0;
    ScopedTemplate wrong("WrongCopy", [&](GameObject&) { ++builds; });

    EXPECT_EQ(GameMarked::Instance()->gameObject().name(), "GameMarked");
    EXPECT_EQ(GlobalMarked::Instance()->gameObject().name(), "GlobalMarked");
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SingletonTest, SetParentMakesTheNamedRootOnceAndKeepsLocalValues) {
    TideTable* first = AddInstance<TideTable>("First");
    TideTable* second = AddInstance<TideTable>("Second");
    second->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    second->transform().SetLocalScale({2.0f, 2.0f, 1.0f});

    // An empty name means no parent, and no object is made for it.
    first->SetParent("");
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(scene.objectCount(), 2u);

    first->SetParent("Windows");
    ASSERT_EQ(scene.objectCount(), 3u);
    GameObject* windows = scene.Find("Windows");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->transform().parent(), nullptr);
    EXPECT_EQ(first->transform().parent(), &windows->transform());

    // The root is moved before the second child joins, so that keeping local values and keeping
    // the world position give different results. The local (1, 2, 0) stays, and the world position
    // becomes (10 + 1, 2, 0) = (11, 2, 0).
    windows->transform().SetPosition({10.0f, 0.0f, 0.0f});
    second->SetParent("Windows");
    EXPECT_EQ(scene.objectCount(), 3u);
    EXPECT_EQ(second->transform().parent(), &windows->transform());
    ExpectNear(second->transform().localPosition(), {1.0f, 2.0f, 0.0f});
    ExpectNear(second->transform().localScale(), {2.0f, 2.0f, 1.0f});
    ExpectNear(second->transform().position(), {11.0f, 2.0f, 0.0f});
}

TEST_F(SingletonTest, ActivateSwitchesTheInstanceOnAndParentsItKeepingItsWorldPosition) {
    TideTable* placed = AddInstance<TideTable>("Tides");
    placed->transform().SetPosition({3.0f, 4.0f, 0.0f});
    // This read fills the cache while the object is still active. Once it is switched off a search
    // would pass it over, and Activate would not get this instance back.
    ASSERT_EQ(TideTable::Instance(), placed);
    placed->gameObject().SetActive(false);
    GameObject* panel = scene.CreateObject("Panel");
    panel->transform().SetPosition({10.0f, 0.0f, 0.0f});

    EXPECT_EQ(TideTable::Activate(panel), placed);
    EXPECT_TRUE(placed->gameObject().activeInHierarchy());
    EXPECT_EQ(placed->transform().parent(), &panel->transform());
    // Unlike SetParent, Activate holds on to the world position: under a panel at x = 10, the x of
    // 3 is kept, which takes a local x of -7.
    ExpectNear(placed->transform().position(), {3.0f, 4.0f, 0.0f});

    placed->gameObject().SetActive(false);
    // Without an argument the instance is switched on and its present parent is kept.
    EXPECT_EQ(TideTable::Activate(), placed);
    EXPECT_TRUE(placed->gameObject().activeInHierarchy());
    EXPECT_EQ(placed->transform().parent(), &panel->transform());
}

TEST_F(SingletonTest, ActivateWithNothingInTheSceneCreatesTheInstance) {
    TideTable* made = TideTable::Activate();
    EXPECT_EQ(made->gameObject().name(), "TideTable");
    EXPECT_TRUE(made->gameObject().activeInHierarchy());
}

// Four changes to the tide table are expected: on when it is added, off and on with its object,
// then off when the component is disabled. The lighthouse also goes on and off, but has its own
// subscriber lists, so it adds nothing here.
TEST_F(SingletonTest, EnableAndDisableNotifyTheSubscribersOfThatTypeOnly) {
    std::vector<std::pair<bool, std::type_index>> withType;
    std::vector<bool> flags;
    auto typed = TideTable::onActivated.Add([&](bool on, std::type_index type) { withType.emplace_back(on, type); });
    auto plain = TideTable::OnActivated.Add([&](bool on) { flags.push_back(on); });

    TideTable* tides = AddInstance<TideTable>("Tides");
    AddInstance<Harbor::Lighthouse>("Light")->gameObject().SetActive(false);
    tides->gameObject().SetActive(false);
    tides->gameObject().SetActive(true);
    tides->SetEnabled(false);

    const std::type_index tideType(typeid(TideTable));
    const std::vector<std::pair<bool, std::type_index>> expectedWithType = {
        {true, tideType}, {false, tideType}, {true, tideType}, {false, tideType}};
    EXPECT_EQ(withType, expectedWithType);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));

    // The lists belong to the type and outlive this test, while the handlers refer to its local
    // vectors, so they are removed before it ends. Removing a token a second time returns false.
    EXPECT_TRUE(TideTable::onActivated.Remove(typed));
    EXPECT_TRUE(TideTable::OnActivated.Remove(plain));
    EXPECT_FALSE(TideTable::OnActivated.Remove(plain));
    tides->SetEnabled(true);
    EXPECT_EQ(withType.size(), 4u);
    EXPECT_EQ(flags.size(), 4u);
}

TEST_F(SingletonTest, ASubscriberMayUnsubscribeWhileBeingNotified) {
    std::vector<std::string> calls;
    // Declared before the handler because the handler captures it by reference; its value arrives
    // when Add returns.
    Core::CallbackToken once;
    once = TideTable::OnActivated.Add([&](bool) {
        calls.push_back("once");
        TideTable::OnActivated.Remove(once);
    });
    auto always = TideTable::OnActivated.Add([&](bool) { calls.push_back("always"); });

    TideTable* tides = AddInstance<TideTable>("Tides");
    tides->SetEnabled(false);
    TideTable::OnActivated.Remove(always);

    // Enabling calls both handlers, and the first one's removal must not make the second miss its
    // turn. Disabling then reaches the second alone, which gives once, always, always.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
}

TEST_F(SingletonTest, ApplicationQuitClearsTheCache) {
    TideTable* placed = AddInstance<TideTable>("Tides");
    ASSERT_EQ(TideTable::Instance(), placed);

    scene.ApplicationQuit();
    EXPECT_FALSE(TideTable::IsAwake());
    // Quitting empties the cache but does not destroy the object, so the next read searches the
    // scene and finds it again.
    EXPECT_EQ(TideTable::Instance(), placed);
}

}  // namespace
