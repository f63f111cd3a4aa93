#include "tv/helpcompiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "tv/help.h"
#include "tv/stream.h"

namespace tv {

namespace {

struct PendingRef {
    ushort paragraph, offset;
    uchar length;
    std::string target;
    int line;
};

struct Topic {
    std::vector<ushort> contexts;  // one topic may answer several help contexts
    std::vector<TParagraph> paragraphs;
    std::vector<PendingRef> refs;
};

struct Compiler {
    std::vector<Topic> topics;
    std::map<std::string, ushort> names;
    std::string error;
    std::string pending;  // the wrapping paragraph being collected
    int pendingLine = 0;
    std::vector<PendingRef> pendingRefs;

    bool fail(int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    static std::string trim(const std::string& s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    static bool parseNumber(const std::string& s, ushort& value) {
        if (s.empty() || s.size() > 5) return false;
        unsigned v = 0;
        for (char c : s) {
            if (!std::isdigit(uchar(c))) return false;
            v = v * 10 + unsigned(c - '0');
        }
        if (v > 0xFFFF) return false;
        value = ushort(v);
        return true;
    }

    bool usedContext(ushort context) const {
        for (const Topic& t : topics)
            for (ushort c : t.contexts)
                if (c == context) return true;
        return false;
    }

    // One NAME=NUMBER (or NUMBER) of a topic's header.
    bool addContext(const std::string& item, int line, Topic& topic) {
        std::string rest = trim(item), name;
        size_t eq = rest.find('=');
        if (eq != std::string::npos) {
            name = trim(rest.substr(0, eq));
            rest = trim(rest.substr(eq + 1));
        }
        ushort context;
        if (!parseNumber(rest, context)) return fail(line, "a topic needs a number: .topic NAME=NUMBER");
        if (usedContext(context) || std::count(topic.contexts.begin(), topic.contexts.end(), context))
            return fail(line, "topic number " + rest + " is used twice");
        if (!name.empty()) {
            if (names.count(name)) return fail(line, "topic name " + name + " is used twice");
            names[name] = context;
        }
        topic.contexts.push_back(context);
        return true;
    }

    // ".topic NAME=NUMBER[, NAME=NUMBER ...]"
    bool startTopic(const std::string& header, int line) {
        Topic topic;
        for (size_t from = 0;;) {
            size_t comma = header.find(',', from);
            if (!addContext(header.substr(from, comma - from), line, topic)) return false;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        topics.push_back(std::move(topic));
        return true;
    }

    // Removes the brace markup of `raw`, noting the references it holds.
    bool takeRefs(const std::string& raw, int line, std::string& text, std::vector<PendingRef>& refs, size_t base) {
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c == '{' && i + 1 < raw.size() && raw[i + 1] == '{') {
                text += '{';
                ++i;
                continue;
            }
            if (c != '{') {
                text += c;
                continue;
            }
            size_t close = raw.find('}', i);
            if (close == std::string::npos) return fail(line, "a cross reference has no closing brace");
            std::string inner = raw.substr(i + 1, close - i - 1);
            size_t colon = inner.find(':');
            std::string shown = colon == std::string::npos ? inner : inner.substr(0, colon);
            std::string target = trim(colon == std::string::npos ? inner : inner.substr(colon + 1));
            if (shown.empty() || shown.size() > 255) return fail(line, "a cross reference needs a text of 1 to 255 characters");
            refs.push_back(PendingRef{0, ushort(base + text.size()), uchar(shown.size()), target, line});
            text += shown;
            i = close;
        }
        return true;
    }

    void flushParagraph() {
        if (pending.empty() && pendingRefs.empty()) return;
        Topic& t = topics.back();
        ushort index = ushort(t.paragraphs.size());
        t.paragraphs.push_back(TParagraph{true, pending});
        for (PendingRef& r : pendingRefs) {
            r.paragraph = index;
            t.refs.push_back(r);
        }
        pending.clear();
        pendingRefs.clear();
    }

    bool addLiteral(const std::string& raw, int line) {
        std::string text;
        std::vector<PendingRef> refs;
        if (!takeRefs(raw, line, text, refs, 0)) return false;
        Topic& t = topics.back();
        ushort index = ushort(t.paragraphs.size());
        t.paragraphs.push_back(TParagraph{false, text});
        for (PendingRef& r : refs) {
            r.paragraph = index;
            t.refs.push_back(r);
        }
        return true;
    }

    bool addText(const std::string& raw, int line) {
        std::string text;
        std::string joined = pending.empty() ? "" : " ";
        std::vector<PendingRef> refs;
        if (!takeRefs(raw, line, text, refs, pending.size() + joined.size())) return false;
        pending += joined + text;
        for (PendingRef& r : refs) pendingRefs.push_back(r);
        return true;
    }

    bool parse(const std::string& source) {
        std::istringstream in(source);
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (!raw.empty() && raw[0] == ';') continue;
            if (raw.rfind(".topic", 0) == 0) {
                if (!topics.empty()) flushParagraph();
                if (!startTopic(raw.substr(6), line)) return false;
                continue;
            }
            if (topics.empty()) {
                if (trim(raw).empty()) continue;
                return fail(line, "text before the first .topic");
            }
            if (trim(raw).empty()) {
                flushParagraph();
                topics.back().paragraphs.push_back(TParagraph{false, ""});
            } else if (raw[0] == ' ') {
                flushParagraph();
                if (!addLiteral(raw, line)) return false;
            } else if (!addText(raw, line)) {
                return false;
            }
            if (pending.size() > 0xFFFF) return fail(line, "a paragraph is longer than 65535 characters");
        }
        if (!topics.empty()) flushParagraph();
        if (topics.empty()) return fail(line, "the source has no topic");
        return true;
    }

    bool resolve(const PendingRef& r, ushort& context) {
        if (parseNumber(r.target, context)) return true;
        auto it = names.find(r.target);
        if (it == names.end()) return fail(r.line, "no topic named " + r.target);
        context = it->second;
        return true;
    }

    bool write(std::string& out) {
        memstream body;
        std::vector<uint32_t> offsets;
        size_t entries = 0;
        for (const Topic& t : topics) entries += t.contexts.size();
        uint32_t header = 4 + 2 + 2 + uint32_t(entries) * 6;
        for (Topic& t : topics) {
            offsets.push_back(header + uint32_t(body.size()));
            body.writeWord(ushort(t.paragraphs.size()));
            for (const TParagraph& p : t.paragraphs) {
                body.writeByte(p.wrap ? 1 : 0);
                body.writeWord(ushort(p.text.size()));
                body.writeBytes(p.text.data(), p.text.size());
            }
            body.writeWord(ushort(t.refs.size()));
            for (const PendingRef& r : t.refs) {
                ushort context = 0;
                if (!resolve(r, context)) return false;
                body.writeWord(r.paragraph);
                body.writeWord(r.offset);
                body.writeByte(r.length);
                body.writeWord(context);
            }
        }
        memstream file;
        file.writeBytes(helpFileMagic, 4);
        file.writeWord(helpFileVersion);
        file.writeWord(ushort(entries));
        for (size_t i = 0; i < topics.size(); ++i)
            for (ushort context : topics[i].contexts) {
                file.writeWord(context);
                file.writeLong(offsets[i]);
            }
        file.writeBytes(body.data(), body.size());
        out.assign(reinterpret_cast<const char*>(file.data()), file.size());
        return true;
    }
};

}  // namespace

bool compileHelp(const std::string& source, std::string& out, std::string& error) {
    Compiler c;
    bool ok = c.parse(source) && c.write(out);
    error = c.error;
    return ok;
}

}  // namespace tv
