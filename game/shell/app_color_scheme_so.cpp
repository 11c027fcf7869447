/*
 * Teaches the asset database to turn a content entry of this type into a shared scheme object.
 */
#include "game/shell/app_color_scheme_so.h"

#include <memory>

namespace game {

void AppColorSchemeSO::Register(engine::AssetDatabase& database) {
  database.RegisterType<AppColorSchemeSO>(kType, [](engine::ContentReader& reader) {
    // The keys repeat the field names by hand, so a field added to the class needs its own line
    // here or it keeps its default.
    auto scheme = std::make_shared<AppColorSchemeSO>();
    scheme->primaryColor = reader.GetColor("primaryColor");
    scheme->secondaryColor = reader.GetColor("secondaryColor");
    scheme->tertiaryColor = reader.GetColor("tertiaryColor");
    scheme->accentColor = reader.GetColor("accentColor");
    scheme->backgroundColor = reader.GetColor("backgroundColor");
    scheme->textColor = reader.GetColor("textColor");
    scheme->whiteColor = reader.GetColor("whiteColor");
    scheme->blackColor = reader.GetColor("blackColor");
    return scheme;
  });
}

}  // namespace game
