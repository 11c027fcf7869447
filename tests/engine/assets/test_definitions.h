// Small definition types standing in for the game's own: a trail listing
// collectibles through their base, cassettes and letters that name their
// trail, dialogue records, media and keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"

namespace assets_test {

// The numbers are part of the content format, since a file may give a grade as a number: 2 reads
// as Diamond.
enum class Grade { Silver = 0, Gold = 1, Diamond = 2 };

// Trails list items and items point back to their trail, so one of the two has to be declared
// before it is defined.
struct Trail;

struct Item : engine::AssetDefinition {
  int points = 0;
  engine::AssetRef<Trail> trail;
};

struct Letter;

struct Cassette : Item {
  std::string trackName;
  Grade grade = Grade::Silver;
  std::pair<double, double> coordinates;
  std::shared_ptr<engine::Sprite> sprite;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  std::shared_ptr<engine::AudioClip> track;
  engine::AssetRef<Letter> lettre;
  engine::AssetReference picture;
};

struct Letter : Item {
  std::string content;
  bool locked = false;
  bool visible = true;
};

struct Line {
  int speaker = 0;
  std::vector<std::string> sentences;
};

struct Trail : engine::AssetDefinition {
  std::string title;
  float rating = 0;
  // Kept equal to the default passed to GetFloat in the Trail factory. The factory assigns this
  // member every time, so for loaded trails the value passed there is the one that counts.
  float target = 1;
  engine::Color tint;
  std::vector<engine::AssetRef<Item>> items;
  std::vector<Line> dialogue;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  engine::TemplateRef model;
};

// Reads the fields shared by cassettes and letters, so both factories report faults in them the
// same way.
inline void ReadItem(engine::ContentReader& r, Item& item) {
  item.points = r.GetInt("points");
  item.trail = r.GetRef<Trail>("trail");
}

// Faults are reported in the order of these reads, so moving a line changes the fault lists the
// tests expect.
inline void RegisterTestTypes(engine::AssetDatabase& db) {
  db.RegisterType<Cassette>("Cassette", [](engine::ContentReader& r) {
    auto c = std::make_shared<Cassette>();
    r.Require({"trackName"});
    ReadItem(r, *c);
    c->trackName = r.GetText("trackName");
    c->grade = r.GetEnum<Grade>(
        "grade", {{"Silver", Grade::Silver}, {"Gold", Grade::Gold}, {"Diamond", Grade::Diamond}});
    c->coordinates = r.GetDoublePair("coordinates");
    c->sprite = r.GetSprite("sprite");
    c->pictures = r.GetSpriteList("pictures");
    c->track = r.GetClip("track");
    c->lettre = r.GetRef<Letter>("lettre");
    c->picture = r.GetReference("picture");
    return c;
  });
  db.RegisterType<Letter>("Letter", [](engine::ContentReader& r) {
    auto l = std::make_shared<Letter>();
    ReadItem(r, *l);
    l->content = r.GetText("content");
    l->locked = r.GetBool("locked");
    // The default is passed explicitly because the assignment overwrites the member's initial
    // value; without it, an absent field would not be sure to stay true.
    l->visible = r.GetBool("visible", true);
    return l;
  });
  db.RegisterType<Trail>("Trail", [](engine::ContentReader& r) {
    auto t = std::make_shared<Trail>();
    t->title = r.GetText("title");
    t->rating = r.GetFloat("rating");
    t->target = r.GetFloat("target", 1.0f);
    t->tint = r.GetColor("tint");
    t->items = r.GetRefList<Item>("items");
    r.ForEachRecord("dialogue", [&](engine::ContentReader& line) {
      // Fills Line by position, so the arguments must follow its member order. Braces evaluate
      // left to right, so speaker is read before sentences.
      t->dialogue.push_back({line.GetInt("speaker"), line.GetTextList("sentences")});
    });
    t->clips = r.GetClipList("clips");
    t->model = r.GetTemplate("model");
    return t;
  });
}

}  // namespace assets_test
