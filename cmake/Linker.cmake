# Links with lld when the compiler can: the test programs and fuzz targets are
# big static links, and lld does them several times faster than the default ld.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld SLV_HAVE_LLD)
if(SLV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
