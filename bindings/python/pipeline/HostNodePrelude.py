def __init_subclass__(cls) -> None:
    import inspect

    members = dict(inspect.getmembers(cls))
    assert "process" in members, "Subclass of HostNode must define method 'process'"
    process = members["process"]
    signature = inspect.signature(process)
    parameters = list(signature.parameters.values())
    assert len(parameters) > 0 and parameters[0].name == "self", (
        'Please use "self" as the first parameter for process method'
    )

    cls.input_desc = {
        parameter.name: (None if parameter.annotation is inspect.Parameter.empty else parameter.annotation)
        for parameter in parameters[1:]
    }
    cls.output_desc = None if signature.return_annotation is inspect.Signature.empty else signature.return_annotation
    input_names = list(cls.input_desc)
    input_desc = dict(cls.input_desc)

    def processGroup(self, group):
        return process(self, *[group[name] for name in input_names])

    if len(input_names) == 1:
        # The node's loop hands the one input's message straight to process (no group object is made).
        processGroup._single_input = (input_names[0], process)

    def message_class(name, annotation):
        # Typed code writes `frame: ImgFrame | None` and, under `from __future__ import annotations`, strings:
        # read them as typing.get_type_hints does (strings evaluated in the module of `process`), an optional
        # message type as that type.
        import types
        import typing

        namespace = types.SimpleNamespace(
            __annotations__={name: annotation}, __globals__=getattr(inspect.unwrap(process), "__globals__", {})
        )
        try:
            hint = typing.get_type_hints(namespace)[name]
        except Exception as error:
            raise TypeError(
                f"Input '{name}' of {cls.__qualname__}.process has the annotation {annotation!r}, which cannot be "
                f"resolved in the module of process ({error}); annotate it with a message class such as "
                "vantrel.ImgFrame, optionally '| None'"
            ) from error
        if typing.get_origin(hint) in (typing.Union, types.UnionType):
            members = [member for member in typing.get_args(hint) if member is not type(None)]
            if len(members) != 1:
                raise TypeError(
                    f"Input '{name}' of {cls.__qualname__}.process is annotated with {hint!r}: an input takes one "
                    "message type, annotate it with a message class such as vantrel.ImgFrame, optionally '| None'"
                )
            hint = members[0]
        if not isinstance(getattr(hint, "__name__", None), str):
            raise TypeError(
                f"Input '{name}' of {cls.__qualname__}.process is annotated with {hint!r}, which is no class: "
                "annotate it with a message class such as vantrel.ImgFrame, optionally '| None'"
            )
        return hint

    def link_args(self, *args):
        assert len(args) == len(input_desc), "Number of arguments doesn't match the `process` method"
        for (name, annotation), output in zip(input_desc.items(), args, strict=True):
            if annotation is not None:
                annotation = message_class(name, annotation)
                assert annotation.__name__.isalpha(), "Security check failed"
                try:
                    type_enum = getattr(DatatypeEnum, annotation.__name__)
                except AttributeError as error:
                    error.add_note(
                        f"Input '{name}' of {cls.__qualname__}.process is annotated with {annotation.__name__}, "
                        "which is no message type: annotate it with a message class such as vantrel.ImgFrame"
                    )
                    raise
                hierarchy = None
                for hierarchy in output.getPossibleDatatypes():
                    if hierarchy.datatype == type_enum or isDatatypeSubclassOf(type_enum, hierarchy.datatype):
                        break
                else:
                    output_type = hierarchy.datatype if hierarchy is not None else None
                    raise TypeError(
                        f"Input '{name}' cannot be linked due to incompatible message types. "
                        f"Input type: {type_enum} Output type: {output_type}"
                    )
            output.link(self.inputs[name])
        return self

    cls.processGroup = processGroup
    cls.link_args = link_args


node.HostNode.__init_subclass__ = classmethod(__init_subclass__)


# Typed like Pipeline.create, as strings: T exists in the type stubs only.
def createSubnode(self, class_: "type[T]", *args: "typing.Any", **kwargs: "typing.Any") -> "T":
    pipeline = self.getParentPipeline()
    child = pipeline.create(class_, *args, **kwargs)
    pipeline.remove(child)
    self.add(child)
    return child


node.HostNode.createSubnode = createSubnode
node.ThreadedHostNode.createSubnode = createSubnode
