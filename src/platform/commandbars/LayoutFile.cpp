/*
 * Turns a Layout into JSON and back, checking what it reads against the program's design. Enum
 * values travel as texts through Names, so both directions share one table per enum. readLayout()
 * works at two levels: a fault in the document or in a band's basic fields refuses everything,
 * while unknown bands and places are left out and the rest is kept. The design then fills in what
 * the file does not name, so a successful result holds every designed band. The file functions
 * only wrap these two conversions.
 */
#include "platform/commandbars/LayoutFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

namespace commandbars {

namespace {

constexpr int kVersion = 1;

// all() must list the texts in the order of the enum's values, since nameOf() and parse() convert
// by position: "toolbar" stands at index 1 and so maps to the BandKind with value 1.
template <class E> struct Names;
template <> struct Names<BandKind> {
    static QStringList all() { return {"menubar", "toolbar", "popup", "status"}; }
};
template <> struct Names<BandPlace> {
    static QStringList all() { return {"top", "bottom", "left", "right", "floating", "none"}; }
};
template <> struct Names<ToolKind> {
    static QStringList all()
    {
        return {"button", "dropdown", "submenu", "separator", "label", "formhost", "windowlist"};
    }
};

template <class E> QString nameOf(E e) { return Names<E>::all().value(static_cast<int>(e)); }
// A missing or non-string value becomes an empty string, which matches no text and gives nullopt.
template <class E> std::optional<E> parse(const QJsonValue& v)
{
    const int i = Names<E>::all().indexOf(v.toString());
    if (i < 0) return std::nullopt;
    return static_cast<E>(i);
}

QJsonObject placeToJson(const PlaceDef& p)
{
    QJsonObject o{{"kind", nameOf(p.kind)}};
    if (!p.tool.isEmpty()) o["tool"] = p.tool;
    if (!p.caption.isEmpty()) o["caption"] = p.caption;
    if (!p.subBand.isEmpty()) o["subBand"] = p.subBand;
    return o;
}

} // namespace

QByteArray writeLayout(const Layout& layout, const QString& format)
{
    QJsonArray bands;
    for (const BandDef& b : layout.bands) {
        QJsonArray places;
        for (const PlaceDef& p : b.places) places.append(placeToJson(p));
        QJsonObject o{{"name", b.name},       {"caption", b.caption},
                      {"kind", nameOf(b.kind)}, {"place", nameOf(b.place)},
                      {"visible", b.visible},   {"places", places}};
        // readLayout() does not take the parent from the file; it uses the designed band's.
        if (!b.parent.isEmpty()) o["parent"] = b.parent;
        if (b.operatorMade) o["operatorMade"] = true;
        if (b.breakBefore) o["breakBefore"] = true;
        if (layout.childShown.contains(b.name)) o["childShown"] = layout.childShown.value(b.name);
        bands.append(o);
    }
    const QJsonObject settings{{"largeIcons", layout.settings.largeIcons},
                               {"tooltips", layout.settings.tooltips},
                               {"keysInTips", layout.settings.keysInTips},
                               {"menuAnimation", static_cast<int>(layout.settings.menuAnimation)}};
    const QJsonObject root{{"format", format},
                           {"version", kVersion},
                           {"settings", settings},
                           {"bands", bands},
                           {"windowState", QString::fromLatin1(layout.windowState.toBase64())}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Layout> readLayout(const QByteArray& data, const Definition& design)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    // A missing version reads as 0 and is refused like a wrong one.
    if (root.value("format").toString() != design.texts.layoutFormat || root.value("version").toInt() != kVersion)
        return std::nullopt;
    if (!root.value("bands").isArray()) return std::nullopt;

    Layout layout;
    const QJsonObject s = root.value("settings").toObject();
    layout.settings.largeIcons = s.value("largeIcons").toBool(false);
    layout.settings.tooltips = s.value("tooltips").toBool(true);
    layout.settings.keysInTips = s.value("keysInTips").toBool(false);
    // A missing or non-numeric entry counts as 2, while a number outside 0 to 3, such as 7,
    // becomes None instead of being cast.
    const int animation = s.value("menuAnimation").toInt(2);
    layout.settings.menuAnimation = (animation >= 0 && animation <= 3) ? static_cast<MenuAnimation>(animation)
                                                                       : MenuAnimation::None;
    layout.windowState = QByteArray::fromBase64(root.value("windowState").toString().toLatin1());

    // The tools the program knows: its tool table and every tool its bands place.
    QSet<QString> known;
    for (const ToolDef& t : design.tools) known.insert(t.name);
    // Places without a tool can put an empty name into known, which is why the place check further
    // down tests isEmpty() separately.
    for (const BandDef& b : design.bands)
        for (const PlaceDef& p : b.places) known.insert(p.tool);

    QSet<QString> seen;
    for (const QJsonValue& v : root.value("bands").toArray()) {
        if (!v.isObject()) return std::nullopt;
        const QJsonObject o = v.toObject();
        BandDef b;
        b.name = o.value("name").toString();
        const auto kind = parse<BandKind>(o.value("kind"));
        const auto place = parse<BandPlace>(o.value("place"));
        // Any of these refuses the whole file, whereas an unknown band is merely skipped. seen
        // holds kept bands only, so a repeated name among skipped bands does not count as a
        // duplicate.
        if (b.name.isEmpty() || !kind || !place || seen.contains(b.name) || !o.value("places").isArray())
            return std::nullopt;
        b.operatorMade = o.value("operatorMade").toBool(false);
        const BandDef* designed = design.band(b.name);
        // Bands of the design keep their kind and family; other bands can only
        // be the operator's own toolbars.
        if (designed) {
            if (designed->kind != *kind) return std::nullopt;
            b.parent = designed->parent;
            b.picture = designed->picture;
            // The design decides here: an operatorMade flag in the file cannot turn a designed
            // toolbar into an operator's one.
            b.operatorMade = false;
        } else if (!b.operatorMade || *kind != BandKind::Toolbar) {
            continue;
        }
        seen.insert(b.name);
        b.caption = o.value("caption").toString();
        b.kind = *kind;
        b.place = *place;
        b.visible = o.value("visible").toBool(true);
        b.breakBefore = o.value("breakBefore").toBool(false);
        for (const QJsonValue& pv : o.value("places").toArray()) {
            const QJsonObject po = pv.toObject();
            const auto pk = parse<ToolKind>(po.value("kind"));
            if (!pk) continue;
            PlaceDef p{po.value("tool").toString(), po.value("caption").toString(), *pk,
                       po.value("subBand").toString()};
            // Separators pass without a tool; any other kind of place needs one that the program
            // knows.
            if (p.kind != ToolKind::Separator && (p.tool.isEmpty() || !known.contains(p.tool))) continue;
            // A link to a sub-band the design lacks is cut, but the place itself stays.
            if (!p.subBand.isEmpty() && !design.band(p.subBand)) p.subBand.clear();
            b.places.append(p);
        }
        const QString child = o.value("childShown").toString();
        if (!child.isEmpty()) layout.childShown.insert(b.name, child);
        layout.bands.append(b);
    }
    // Designed bands that the file does not name keep their design.
    for (const BandDef& d : design.bands)
        if (!seen.contains(d.name)) layout.bands.append(d);
    return layout;
}

bool saveLayoutFile(const QString& path, const Layout& layout, const QString& format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The result of write() needs no check here: QSaveFile remembers a write error, and commit()
    // then returns false and leaves the old file in place.
    file.write(writeLayout(layout, format));
    return file.commit();
}

std::optional<Layout> loadLayoutFile(const QString& path, const Definition& design)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return readLayout(file.readAll(), design);
}

} // namespace commandbars
