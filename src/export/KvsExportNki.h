#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/GroupTrigger.h"
#include "export/KvsExport.h"
#include "export/XmlField.h"
#include "fileio/CExpXml.h"

namespace vorlane {

/// Writes each program as a Kontakt instrument: an ".nki" file, which is a short header and a compressed XML document
/// of groups and zones, and a WAV file for each sample.
class KvsExportNki : public KvsExport {
protected:
    bool OnConvert(KvsBank& bank) override;
    /// The document, past the header.
    bool PrepareReplaced(VFileDisk& file) const override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    bool SaveNkiProg(KvsProg& program);
    void AddHeader(std::uint32_t sampleBytes);
    bool AddProgram(const KvsProg& program);

    void AddGroup(const KvsProg& group);
    void AddStartCriteria(const GroupTrigger& trigger);
    void AddEnvelope(const KvsEnv* env);
    void AddModulators(const KvsProg& group);

    bool AddZones(const KvsProg& program);
    void AddZone(const KvsProg& zone, int index, const SampleFile& file);

    /// An element with these attributes, which lasts as long as the result.
    CExpXml::TagScope Element(std::string_view name, XmlFields attributes);
    /// The attributes of a value's "V" element.
    std::string ValueAttributes(const XmlField& value) const;
    /// A "V" element for each.
    void AddValues(XmlFields values);
    /// An element that holds nothing but values.
    void AddBlock(std::string_view name, XmlFields attributes, XmlFields values);
    /// An empty element for each module, which leaves it at its defaults.
    void AddModules(std::string_view version, std::initializer_list<std::string_view> names);

    CExpXml xml_;
};

}  // namespace vorlane
