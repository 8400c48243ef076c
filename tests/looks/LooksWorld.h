// The styled character and look cards built in code for the looks tests: a character with three
// hair styles, three skin tones and three diaper looks, pyjamas that wear the skin tone and the
// shared dress material, a sound manager, and cards made per set under tabs that open and close.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/Constant.h"
#include "game/GameTypes.h"
#include "game/Store.h"
#include "looks/CharacterStyling.h"
#include "looks/LooksTypes.h"
#include "looks/unlockCharcters.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SoundFxManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace looks::test {

// Builds small looks scenes on a real Runtime and reads back what is worn as plain names and
// indices. A test fills the store, builds the character while it is inactive and then activates
// it, because activation is when the styler reads the store. Cards follow the same pattern under a
// closed tab. Assets are told apart by name, so the helpers return strings. The store, the
// Constant values and the type registry are reached through globals and are not members of the
// fixture.
inline std::shared_ptr<engine::Texture> texture(const std::string& name) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    return t;
}

// Without a texture setMainTexture is not called at all. The skins and diapers are made that way,
// since tests tell them apart by material name.
inline std::shared_ptr<engine::Material> material(const std::string& name,
                                                  std::shared_ptr<engine::Texture> main = nullptr) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    if (main) m->setMainTexture(std::move(main));
    return m;
}

// The raw pointers refer to objects made through rt and are null until the builder that fills them
// has run, so a test calls buildCharacter(), soundManager() or card() before it reads them.
struct LooksWorld : testing::Test {
    engine::Runtime rt;
    engine::LogCapture log;

    // Four tones, one more than the hair styles and diapers, so that skin card 4 has an entry at
    // index 3.
    std::vector<std::shared_ptr<engine::Material>> skins{material("skin1"), material("skin2"),
                                                         material("skin3"), material("skin4")};
    std::vector<std::shared_ptr<engine::Material>> diapers{material("diaper1"), material("diaper2"),
                                                           material("diaper3")};
    std::shared_ptr<engine::Texture> dressDefault = texture("dress0");
    // One material shared by slot 1 of the pyjamas, the styler and the dress cards, so a texture
    // set through any of them is what dressShown() reads. It starts as "untextured", which shows
    // whether the default dress was put on.
    std::shared_ptr<engine::Material> clothes = material("Clothes", texture("untextured"));
    /// One texture per dress item (entry 0 is item 1).
    std::vector<std::shared_ptr<engine::Texture>> dressTextures{
        texture("dress1"), texture("dress2"), texture("dress3")};

    engine::GameObject* character = nullptr;
    CharacterStyling* styling = nullptr;
    std::vector<engine::GameObject*> hair;
    engine::GameObject *body = nullptr, *face = nullptr, *pjs = nullptr, *diaperMesh = nullptr;
    engine::GameObject* particles = nullptr;
    engine::GameObject* notEnough = nullptr;
    SoundFxManager* sound = nullptr;
    engine::AudioSource* source = nullptr;

    // Each test constructs its own fixture, so these calls run again and again on the one global
    // registry.
    LooksWorld() {
        auto& r = engine::Registry::global();
        engine::registerEngineTypes(r);
        registerPresentationTypes(r);
        registerGameTypes(r);
        registerLooksTypes(r);
    }

    // The active state is set before the caller adds components, so with active false a
    // component's fields can be filled before it first becomes active.
    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
        auto& o = rt.createObject(name, parent ? &parent->transform() : nullptr);
        o.setActive(active);
        return o;
    }

    engine::GameObject& mesh(const std::string& name, engine::GameObject& parent,
                             std::vector<std::shared_ptr<engine::Material>> materials) {
        auto& o = make(name, &parent);
        o.addComponent<engine::SkinnedMeshRenderer>().setSharedMaterials(std::move(materials));
        return o;
    }

    /// The styled character, built inactive; activate() styles it from the store.
    CharacterStyling& buildCharacter(const std::string& name = "Character") {
        // Inactive from the start: the styler's lists and objects must be filled in before
        // activation uses them.
        character = &make(name, nullptr, false);
        // A second call builds another model. Without the clear, the list would hold six hairs of
        // two models and shownHair() would mix them.
        hair.clear();
        for (int i = 0; i < 3; ++i)
            hair.push_back(&make("Hair" + std::to_string(i + 1), character));
        // The meshes start on entry 1, not 0, so finding "skin1" or "diaper1" after a fresh start
        // proves that the styler changed them.
        body = &mesh("Body", *character, {skins[1]});
        face = &mesh("Face", *character, {skins[1]});
        pjs = &mesh("PJs", *character, {skins[1], clothes});
        diaperMesh = &mesh("Diaper", *character, {diapers[1]});
        particles = &make("Particles", character, false);
        styling = &character->addComponent<CharacterStyling>();
        for (auto* h : hair)
            styling->HairStyles.emplace_back(h);
        styling->SkinTones = skins;
        styling->Daipers = diapers;
        styling->Body_obj = body;
        styling->Face_obj = face;
        styling->PJs = pjs;
        styling->Daipers_obj = diaperMesh;
        styling->particles = particles;
        styling->dress = clothes;
        styling->dressdefualt = dressDefault;
        return *styling;
    }
    // Needs buildCharacter() first, as character is null before it. To style the same model again,
    // switch it off before calling this.
    void activate() { character->setActive(true); }

    // Optional: tests that count clicks call it and then read source->plays(). The object stays
    // off until the source and clip are assigned.
    void soundManager() {
        auto& o = make("Sound", nullptr, false);
        source = &o.addComponent<engine::AudioSource>();
        sound = &o.addComponent<SoundFxManager>();
        sound->audiosource = source;
        sound->Click = std::make_shared<engine::AudioClip>();
        sound->Click->name = "click";
        o.setActive(true);
    }

    /// A closed tab (an inactive object) for a row of cards.
    engine::GameObject& tab(const std::string& name) { return make(name, nullptr, false); }

    /// Card n of `set` under `tab`, with its unlocked and locked contents; a dress card takes
    /// the clothes material with dress texture n.
    unlockCharcters& card(engine::GameObject& tabObject, PlayerPrefsNames set, int n) {
        auto& o = make(std::string(playerPrefsKey(set, n)), &tabObject);
        auto& c = o.addComponent<unlockCharcters>();
        c.BodyName = set;
        c.charcterNo = n;
        c.unlockPanel = &make("Unlocked", &o);
        c.lockedPanel = &make("Locked", &o);
        // The first card makes the panel and later cards share it.
        if (!notEnough) notEnough = &make("NotEnough", nullptr, false);
        c.notEnoughPanel = notEnough;
        if (set == PlayerPrefsNames::Dress) {
            c.setMaterial = {clothes};
            // Item n sits at index n - 1, so a dress card must have n from 1 to 3; the index is
            // not checked. Cards of the other sets take any number, such as hair 5 or skin 0.
            c.setTextures = {dressTextures[static_cast<std::size_t>(n - 1)]};
        }
        return c;
    }

    /// The first-run defaults, as the main menu writes them.
    void firstRun() { Constant::setPlayerprefs(); }
    int pref(const std::string& key) const { return gameStore().getInt(key); }
    void store(const std::string& key, int value) { gameStore().setInt(key, value); }

    // Returns the index of the single hair switched on, -1 for none and -2 for several, so a check
    // for 2 also proves that the others are hidden.
    int shownHair() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < hair.size(); ++i)
            if (hair[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : (count == 0 ? -1 : -2);
    }
    // The object must carry a SkinnedMeshRenderer; a slot past its materials throws from at().
    static const std::string& worn(engine::GameObject* o, std::size_t slot = 0) {
        return o->getComponent<engine::SkinnedMeshRenderer>()->sharedMaterials().at(slot)->name;
    }
    /// "diaper" when the diaper and bare body show, "pyjamas" when the pyjamas do.
    std::string outfit() const {
        // All three objects have to agree. A half-done switch, such as the diaper on with the
        // pyjamas still on, gives "mixed" and fails either expectation.
        bool d = diaperMesh->activeSelf() && body->activeSelf() && !pjs->activeSelf();
        bool p = !diaperMesh->activeSelf() && !body->activeSelf() && pjs->activeSelf();
        return d ? "diaper" : p ? "pyjamas" : "mixed";
    }
    std::string dressShown() const {
        auto t = clothes->mainTexture();
        return t ? t->name : "none";
    }
    // Counts lines of level Error since the last log.clear(), so a test clears the log before it
    // counts a new step.
    int errors() const {
        int n = 0;
        for (auto& rec : log.records())
            n += rec.level == engine::LogLevel::Error;
        return n;
    }
};

} // namespace looks::test
