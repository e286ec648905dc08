#pragma once

#include <cstdint>

namespace quarvel {

// One tablebase file compiled into the program.
struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::uint64_t size;
};

// The bytes come from the build (cmake/syzygy_embed.cmake), which also
// defines the two tables: each table's ".rtbw" file, then its ".rtbz" file,
// tables in ascending byte order of their names.
namespace syzygy_embedded {

extern const EmbeddedFile files_3[10];
extern const EmbeddedFile files_4[60];

extern const unsigned char KBvK_rtbw[], KBvK_rtbz[], KNvK_rtbw[], KNvK_rtbz[], KPvK_rtbw[], KPvK_rtbz[];
extern const unsigned char KQvK_rtbw[], KQvK_rtbz[], KRvK_rtbw[], KRvK_rtbz[];

extern const unsigned char KBBvK_rtbw[], KBBvK_rtbz[], KBNvK_rtbw[], KBNvK_rtbz[], KBPvK_rtbw[], KBPvK_rtbz[];
extern const unsigned char KBvKB_rtbw[], KBvKB_rtbz[], KBvKN_rtbw[], KBvKN_rtbz[], KBvKP_rtbw[], KBvKP_rtbz[];
extern const unsigned char KNNvK_rtbw[], KNNvK_rtbz[], KNPvK_rtbw[], KNPvK_rtbz[], KNvKN_rtbw[], KNvKN_rtbz[];
extern const unsigned char KNvKP_rtbw[], KNvKP_rtbz[], KPPvK_rtbw[], KPPvK_rtbz[], KPvKP_rtbw[], KPvKP_rtbz[];
extern const unsigned char KQBvK_rtbw[], KQBvK_rtbz[], KQNvK_rtbw[], KQNvK_rtbz[], KQPvK_rtbw[], KQPvK_rtbz[];
extern const unsigned char KQQvK_rtbw[], KQQvK_rtbz[], KQRvK_rtbw[], KQRvK_rtbz[], KQvKB_rtbw[], KQvKB_rtbz[];
extern const unsigned char KQvKN_rtbw[], KQvKN_rtbz[], KQvKP_rtbw[], KQvKP_rtbz[], KQvKQ_rtbw[], KQvKQ_rtbz[];
extern const unsigned char KQvKR_rtbw[], KQvKR_rtbz[], KRBvK_rtbw[], KRBvK_rtbz[], KRNvK_rtbw[], KRNvK_rtbz[];
extern const unsigned char KRPvK_rtbw[], KRPvK_rtbz[], KRRvK_rtbw[], KRRvK_rtbz[], KRvKB_rtbw[], KRvKB_rtbz[];
extern const unsigned char KRvKN_rtbw[], KRvKN_rtbz[], KRvKP_rtbw[], KRvKP_rtbz[], KRvKR_rtbw[], KRvKR_rtbz[];

}  // namespace syzygy_embedded
}  // namespace quarvel
