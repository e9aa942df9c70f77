// Resolving ids and writing the generated tables and ids header.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#define MX_FRAMEWORK_COMMANDS_ONLY
#include "mfc/base/cmdids.h"
#include "rcl.h"

namespace rcl {
namespace {

// Framework ids known without a definition: the dialog results and the
// framework's commands (mfc/base/cmdids.h, whose constants programs use).
#define MX_FRAMEWORK_COMMAND_ROW(name, value) {#name, value},
const std::pair<const char*, long> kFramework[] = {{"IDOK", 1},
                                                   {"IDCANCEL", 2},
                                                   {"IDABORT", 3},
                                                   {"IDRETRY", 4},
                                                   {"IDIGNORE", 5},
                                                   {"IDYES", 6},
                                                   {"IDNO", 7},
                                                   {"IDCLOSE", 8},
                                                   {"IDHELP", 9},
                                                   {"IDC_STATIC", -1},
                                                   MX_FRAMEWORK_COMMANDS(MX_FRAMEWORK_COMMAND_ROW)};
#undef MX_FRAMEWORK_COMMAND_ROW

// The framework's value of a name, or null.
const std::pair<const char*, long>* framework_name(const std::string& name) {
    for (auto& f : kFramework)
        if (name == f.first) return &f;
    return nullptr;
}

void resolve_one(idref& id, const resource_source& src, const resource_source* others) {
    if (id.has_value) return;
    auto it = src.names.find(id.name);
    if (it != src.names.end()) {
        id.value = it->second.first;
        id.has_value = true;
        return;
    }
    if (others) {
        auto o = others->names.find(id.name);
        if (o != others->names.end()) {
            id.value = o->second.first;
            id.has_value = true;
            return;
        }
    }
    if (auto* f = framework_name(id.name)) {
        id.value = f->second;
        id.has_value = true;
        return;
    }
    throw error(id.at.file, id.at.line, "unknown id name '" + id.name + "'");
}

std::string where_text(const where& w) { return w.file + ":" + std::to_string(w.line); }

std::string literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string hex32(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08XU", v);
    return buf;
}

void write_if_changed(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::string cur((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (cur == text) return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw error(path, 0, "cannot write the file");
}

}  // namespace

std::string c_literal(const std::string& s) { return literal(s); }
void resolve_idref(idref& id, const resource_source& src, const resource_source* others) {
    resolve_one(id, src, others);
}

void resolve(resource_source& src, const resource_source* others) {
    // A framework name comes from the framework: a source may repeat it
    // only with the framework's value, and the ids header leaves it out.
    for (auto& [name, v] : src.names)
        if (auto* f = framework_name(name); f && f->second != v.first)
            throw error(v.second.file, v.second.line,
                        "name " + name + " is the framework's id " + std::to_string(f->second));
    if (others) {
        for (auto& [name, v] : src.names) {
            auto o = others->names.find(name);
            if (o != others->names.end() && o->second.first != v.first)
                throw error(v.second.file, v.second.line,
                            "name " + name + " has another value in " + where_text(o->second.second));
        }
    }
    std::map<long, where> seen;
    for (dialog& d : src.dialogs) {
        resolve_one(d.id, src, others);
        if (!seen.emplace(d.id.value, d.at).second)
            throw error(d.at.file, d.at.line,
                        "duplicate dialog id " + std::to_string(d.id.value) + " (first at " +
                            where_text(seen[d.id.value]) + ")");
        std::map<long, where> ctl;
        for (control& c : d.controls) {
            resolve_one(c.id, src, others);
            // An activex control's saved properties: an asset named by the
            // dialog and control ids ("30048:1001"), type "ACTIVEX".
            if (!c.data.empty()) {
                const std::string name = std::to_string(d.id.value) + ":" + std::to_string(c.id.value);
                src.assets.push_back(asset{"ACTIVEX", idref{}, name, c.data, 0xFFFFFFFFu, c.at});
            }
            if (c.id.value == -1) continue;
            if (!ctl.emplace(c.id.value, c.at).second)
                throw error(c.at.file, c.at.line,
                            "duplicate control id " + std::to_string(c.id.value) + " in dialog " +
                                std::to_string(d.id.value));
        }
    }
    seen.clear();
    for (string_entry& s : src.strings) {
        resolve_one(s.id, src, others);
        if (!seen.emplace(s.id.value, s.id.at).second)
            throw error(s.id.at.file, s.id.at.line, "duplicate string id " + std::to_string(s.id.value));
    }
    std::set<std::pair<std::string, long>> assets;
    std::set<std::pair<std::string, std::string>> named;
    for (asset& a : src.assets) {
        bool ok;
        if (a.name.empty()) {
            resolve_one(a.id, src, others);
            ok = assets.emplace(a.type, a.id.value).second;
        } else {
            std::string n = a.name;
            std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
            ok = named.emplace(a.type, n).second;
        }
        if (!ok) throw error(a.at.file, a.at.line, "duplicate " + a.type + " resource");
    }
    resolve_frame(src, others);
    // The same resource in another set is a clash.
    if (others) {
        for (const dialog& d : src.dialogs)
            for (const dialog& o : others->dialogs)
                if (o.id.has_value && o.id.value == d.id.value)
                    throw error(d.at.file, d.at.line,
                                "dialog " + std::to_string(d.id.value) + " clashes with " + where_text(o.at));
        for (const string_entry& s : src.strings)
            for (const string_entry& o : others->strings)
                if (o.id.has_value && o.id.value == s.id.value)
                    throw error(
                        s.id.at.file, s.id.at.line,
                        "string " + std::to_string(s.id.value) + " clashes with " + where_text(o.id.at));
    }
}

void emit(const resource_source& src, const std::string& set, const std::string& dir) {
    std::ostringstream h;
    h << "#pragma once\n// Generated by rcgen from the resource set \"" << set << "\"; do not edit.\n\n"
      << "namespace mx {\nstruct resource_set;\n}\n"
      << "extern const mx::resource_set res_" << set << ";\n\n";
    for (auto& [name, v] : src.names)
        if (!framework_name(name)) h << "inline constexpr int " << name << " = " << v.first << ";\n";
    write_if_changed(dir + "/" + set + "_ids.h", h.str());

    std::ostringstream c;
    c << "// Generated by rcgen from the resource set \"" << set << "\"; do not edit.\n"
      << "#include \"mfc/base/resources.h\"\n#include \"mfc/base/restables.h\"\n#include "
         "\"mfc/frame/frameres.h\"\n\nnamespace {\n\n";
    std::vector<const string_entry*> strings;
    for (const string_entry& s : src.strings) strings.push_back(&s);
    std::sort(strings.begin(), strings.end(), [](auto* a, auto* b) { return a->id.value < b->id.value; });
    if (!strings.empty()) {
        c << "const mx::string_res kStrings[] = {\n";
        for (auto* s : strings) c << "    {" << s->id.value << "U, " << literal(s->text) << "},\n";
        c << "};\n\n";
    }
    std::vector<const dialog*> dialogs;
    for (const dialog& d : src.dialogs) dialogs.push_back(&d);
    std::sort(dialogs.begin(), dialogs.end(), [](auto* a, auto* b) { return a->id.value < b->id.value; });
    for (auto* d : dialogs) {
        if (d->controls.empty()) continue;
        c << "const mx::dlg_item kItems" << d->id.value << "[] = {\n";
        for (const control& k : d->controls) {
            c << "    {" << literal(k.wndclass) << ", " << hex32(k.style) << ", " << hex32(k.exstyle) << ", "
              << k.id.value << ", " << literal(k.text) << ", " << k.x << ", " << k.y << ", " << k.cx << ", "
              << k.cy << ", " << (k.items.empty() ? std::string("nullptr") : literal(k.items)) << ", "
              << k.res << ", " << k.limit << "},\n";
        }
        c << "};\n\n";
    }
    if (!dialogs.empty()) {
        c << "const mx::dlg_template kDialogs[] = {\n";
        for (auto* d : dialogs) {
            c << "    {" << d->id.value << ", " << literal(d->caption) << ", " << hex32(d->style) << ", "
              << hex32(d->exstyle) << ", " << d->x << ", " << d->y << ", " << d->cx << ", " << d->cy << ", "
              << (d->has_pos ? "true" : "false") << ", " << literal(d->face) << ", " << d->points << ", "
              << (d->designed ? "true" : "false") << ", ";
            if (d->controls.empty())
                c << "nullptr, 0},\n";
            else
                c << "kItems" << d->id.value << ", " << d->controls.size() << "},\n";
        }
        c << "};\n\n";
    }
    int n = 0;
    for (const asset& a : src.assets) {
        std::ifstream in(a.path, std::ios::binary);
        if (!in) throw error(a.at.file, a.at.line, "missing asset '" + a.path + "'");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        c << "const unsigned char kAsset" << n++ << "[] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 24 == 0) c << "\n   ";
            c << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
        }
        if (bytes.empty()) c << "0";
        c << "\n};\nconstexpr std::size_t kAssetSize" << (n - 1) << " = " << bytes.size() << ";\n\n";
    }
    if (!src.assets.empty()) {
        c << "const mx::asset_res kAssets[] = {\n";
        n = 0;
        for (const asset& a : src.assets) {
            c << "    {" << literal(a.type) << ", " << (a.name.empty() ? a.id.value : 0) << ", "
              << (a.name.empty() ? std::string("nullptr") : literal(a.name)) << ", kAsset" << n
              << ", kAssetSize" << n << ", " << hex32(a.mask) << "},\n";
            ++n;
        }
        c << "};\n\n";
    }
    std::string frame_tables;
    std::string frame_init = emit_frame(src, frame_tables);
    c << frame_tables;
    c << "}  // namespace\n\nextern const mx::resource_set res_" << set << ";\n"
      << "const mx::resource_set res_" << set << " = {" << literal(set) << ", "
      << (strings.empty() ? "nullptr, 0" : "kStrings, " + std::to_string(strings.size())) << ", "
      << (dialogs.empty() ? "nullptr, 0" : "kDialogs, " + std::to_string(dialogs.size())) << ", "
      << (src.assets.empty() ? "nullptr, 0" : "kAssets, " + std::to_string(src.assets.size())) << ", "
      << frame_init << "};\n";
    write_if_changed(dir + "/" + set + "_resources.cpp", c.str());
}

}  // namespace rcl
