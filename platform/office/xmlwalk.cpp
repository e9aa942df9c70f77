// The XML pass of xmlwalk.h over QXmlStreamReader.
#include "office/xmlwalk.h"

#include <QXmlStreamReader>

#include "office/package.h"

namespace office {

// Streams a document through QXmlStreamReader and passes start tags, end tags and text to the
// handler as they are read, building no tree. Attributes travel as an XmlAttrs list, searched in
// order, so the first match wins.
const std::string& XmlAttrs::get(std::string_view name) const {
    static const std::string kEmpty;
    for (const auto& [k, v] : list)
        if (k == name) return v;
    return kEmpty;
}

bool XmlAttrs::has(std::string_view name) const {
    for (const auto& [k, v] : list)
        if (k == name) return true;
    return false;
}

bool xml_walk(const std::string& xml, XmlHandler& h) {
    // fromRawData does not copy, so xml must stay alive and unchanged during the pass.
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    int depth = 0;
    // One list is refilled for each element; a handler must copy what it wants to keep.
    XmlAttrs attrs;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD: return false;
        case QXmlStreamReader::StartElement: {
            if (++depth > kMaxXmlDepth) return false;
            attrs.list.clear();
            for (const QXmlStreamAttribute& a : r.attributes())
                attrs.list.emplace_back(a.name().toString().toStdString(),
                                        a.value().toString().toStdString());
            if (!h.start(r.name().toString().toStdString(), attrs)) return false;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (!h.end(r.name().toString().toStdString())) return false;
            break;
        case QXmlStreamReader::Characters: {
            const QByteArray t = r.text().toUtf8();
            h.text(std::string_view(t.constData(), static_cast<std::size_t>(t.size())));
            break;
        }
        default: break;
        }
    }
    // atEnd is also true after a parse error, so only hasError tells a finished document from a
    // broken one.
    return !r.hasError();
}

}  // namespace office
