#pragma once
// xmlwalk: one pass over an XML member of a package, handing elements and
// text to a handler by local name (prefixes dropped). The pass fails on
// malformed XML, on any DOCTYPE and on nesting deeper than kMaxXmlDepth.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

struct XmlAttrs {
    std::vector<std::pair<std::string, std::string>> list;  // local name, value
    // The value of a local name; "" (and false from has) when missing.
    const std::string& get(std::string_view name) const;
    bool has(std::string_view name) const;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual bool start(const std::string& name, const XmlAttrs& attrs) = 0;  // false stops
    virtual void text(std::string_view utf8) = 0;
    virtual bool end(const std::string& name) = 0;
};

// False when the XML is refused or the handler stopped the pass.
bool xml_walk(const std::string& xml, XmlHandler& h);

}  // namespace office
