# Sources that compile alone rather than in their folder's batch (see SourceBatches.cmake), paths
# from the project root. Prefer renaming a clashing file-local name; list a file here when the
# clash is between names that each read best where they are.
set(KESTRUM_SOURCES_COMPILED_ALONE
    # They drive RapidJSON's stacks and take a compile option of their own (CMakeLists.txt).
    Runtime/JsonSerialization/JsonReader.cpp
    Runtime/JsonSerialization/JsonWriter.cpp
    Tools/kestrum-datagen/DescribedFields.cpp
    Tools/kestrum-datagen/SceneObjectBuilder.cpp
    Tests/Game/Base/Json/DictListJsonRapidJsonTests.cpp
    # A file-scope using-directive of the script runtime's namespace would leak into the files after
    # it in a batch (corvane::Object against the engine's Object).
    Tests/Runtime/Scripting/ObjectServiceTestScripts.cpp
    Tests/Runtime/Scripting/ScriptingTestClasses.cpp
    Tests/Runtime/Scripting/BehaviourTestScripts.cpp
    Tests/Runtime/Scripting/EngineApiFixture.cpp
    # It frees the script classes through a header whose UI namespace meets OpenSSL's UI type in
    # the loopback server beside it.
    Tests/Support/GameFixture.cpp
    Benchmarks/ScriptDispatchBenchmarks.cpp
    # The real device's support, shared by two test programs (see Tests/CMakeLists.txt); the device
    # file takes a definition of its own.
    Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.cpp
    Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.cpp
    Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.cpp
    # Each defines a file-local name that a file beside it defines too (a result or flag constant,
    # a class ID, a natives file's receiver, a message text, helpers named after what they do).
    Platform/Corvane/Exceptions.cpp
    Platform/Corvane/Generics.cpp
    Platform/Corvane/System/Uri.cpp
    Runtime/Audio/AudioManagerOutput.cpp
    Runtime/FileSystems/Archive/ArchiveHeaderReading.cpp
    Runtime/FileSystems/Archive/ArchiveModel.cpp
    Runtime/FileSystems/Archive/ArchiveStorageReader.cpp
    Runtime/AssetBundles/CacheFiles.cpp
    Runtime/AssetBundles/CachedBundleWrite.cpp
    Runtime/FileSystems/Compression/Lz4Decompressor.cpp
    Runtime/GraphicsDevice/GLES/FramebufferObjectsGLES.cpp
    Runtime/GraphicsDevice/GLES/GLCallLayerFramebuffers.cpp
    Runtime/GraphicsDevice/GLES/GLESTranslationTables.cpp
    Runtime/GraphicsDevice/GLES/GlslUniformDiscovery.cpp
    Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.cpp
    Runtime/GraphicsDevice/GLES/RenderSurfaceWrappersGLES.cpp
    Runtime/ObjectModel/Objects/PostLoadAwakeQueue.cpp
    Runtime/Physics/ColliderPairFilter.cpp
    Runtime/Physics/Rigidbody.cpp
    Runtime/Physics2D/Rigidbody2D.cpp
    Runtime/Rendering/Batching/MeshBatching.cpp
    Bindings/CorvaneBehaviourNatives.cpp
    Bindings/GameObjectNatives.cpp
    Runtime/Serialization/Loading/LoadSceneOperation.cpp
    Runtime/Shaders/ShaderModule.cpp
    Runtime/TextRendering/Font.cpp
    ScriptAPI/Objects/GameObject.cpp
    # The same for tests: a size or thread-count constant, a recording fixture, a helper, a type alias.
    Tests/Platform/Corvane/GenericCollectionsTests.cpp
    Tests/Platform/Corvane/GenericDictionaryTests.cpp
    Tests/Platform/Corvane/System/EncodingTests.cpp
    Tests/Platform/Corvane/System/NumberParsingTests.cpp
    Tests/Platform/FMOD/AudioKitMixingTests.cpp
    Tests/Runtime/CoreServices/Memory/DynamicHeapAllocatorTests.cpp
    Tests/Runtime/CoreServices/Memory/MemoryManagerConcurrencyTests.cpp
    Tests/Runtime/CoreServices/Memory/RangeShardTableTests.cpp
    Tests/Runtime/CoreServices/Memory/SpareBlocksConcurrencyTests.cpp
    Tests/Runtime/CoreServices/Memory/StackAllocatorTests.cpp
    Tests/Runtime/CoreServices/Threads/AsyncOperationTests.cpp
    Tests/Runtime/FileSystems/Archive/ArchiveStorageReaderTests.cpp
    Tests/Runtime/FileSystems/Memory/RingBufferMemoryFileDataConcurrencyTests.cpp
    Tests/Runtime/GraphicsDevice/GLES/GLESTranslationTablesTests.cpp
    Tests/Runtime/GraphicsDevice/GpuProgramTests.cpp
    Tests/Runtime/Networking/WebRequest/WebRequestJobTests.cpp
    Tests/Runtime/Physics/PrimitiveColliderTests.cpp
    Tests/Runtime/Physics2D/Physics2DSettingsTests.cpp
    Tests/Runtime/Physics2D/Rigidbody2DTests.cpp
    Tests/Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManagerTests.cpp
    Tests/Runtime/Scripting/FieldSerialization/ScriptCommandCacheTests.cpp
    Tests/Runtime/Scripting/FieldSerialization/ScriptFieldCommandBuilderTests.cpp
    Tests/Bindings/ResourceSceneDownloadNativesTests.cpp
    Tests/Bindings/WebRequestNativesTests.cpp
    Tests/Runtime/Serialization/Caches/BlockCacheCursorTests.cpp
    Tests/Runtime/Serialization/Resources/RuntimeInitializeOnLoadManagerTests.cpp
    Tests/Runtime/Serialization/Transfer/BlobWriterTests.cpp
    Tests/Runtime/Settings/PlayerSettingsTests.cpp
    Tests/Runtime/Settings/QualitySettingsTests.cpp
    Tests/Runtime/TextRendering/FontNotificationTests.cpp
    Tests/ScriptAPI/Math/MathfTests.cpp
    Tests/ScriptAPI/Math/VectorTests.cpp)
