# The bridges to the real ad networks over JNI (platform/adnetworks/jni), and whether the JVM
# tests can run. Optional: without a JDK the rest of the build is unchanged. SW_JNI=ON (CI)
# insists on it in a native build; a cross build without a JVM for its target switches it off.
set(SW_JNI "AUTO" CACHE STRING "Build the JNI ad bridges and their JVM tests: AUTO, ON or OFF")
set(SW_JNI_TESTS OFF)
if(SW_JNI STREQUAL "OFF")
  return()
endif()

file(GLOB SW_JNI_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/adnetworks/jni/*.cpp)

if(ANDROID)
  # The NDK brings jni.h; the VM is the device's own.
  add_library(sw_adnetworks_jni STATIC ${SW_JNI_SRC})
  target_link_libraries(sw_adnetworks_jni PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,sw_platform>")
  return()
endif()

find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
set(_sw_jni_why "")
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  set(_sw_jni_why "no JDK found (default-jdk-headless)")
else()
  # A JDK for another machine than the one built for (a cross build) cannot be linked.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_INCLUDES ${JNI_INCLUDE_DIRS})
  set(CMAKE_REQUIRED_LIBRARIES ${JAVA_JVM_LIBRARY})
  check_cxx_source_compiles("#include <jni.h>
    int main() { JavaVM* vm; void* env; JavaVMInitArgs a{}; return JNI_CreateJavaVM(&vm, &env, &a); }"
    SW_JNI_LINKS)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(NOT SW_JNI_LINKS)
    set(_sw_jni_why "the JVM (${JAVA_JVM_LIBRARY}) does not link for this target")
  endif()
endif()

if(SW_TSAN AND NOT _sw_jni_why)
  # The VM's own threads share its heap in ways ThreadSanitizer cannot see and reports as races.
  set(_sw_jni_why "the Java VM does not run under ThreadSanitizer")
endif()
if(_sw_jni_why)
  if(SW_JNI STREQUAL "ON" AND NOT CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "SW_JNI=ON but ${_sw_jni_why}")
  endif()
  message(STATUS "JNI ad bridges and their tests off: ${_sw_jni_why}")
  return()
endif()

add_library(sw_adnetworks_jni STATIC ${SW_JNI_SRC})
target_include_directories(sw_adnetworks_jni PUBLIC ${JNI_INCLUDE_DIRS})
target_compile_options(sw_adnetworks_jni PRIVATE ${SW_WARNINGS})
target_link_libraries(sw_adnetworks_jni PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,sw_platform>")
set(SW_JNI_TESTS ON)
message(STATUS "JNI ad bridges on: ${JAVA_JVM_LIBRARY}")
